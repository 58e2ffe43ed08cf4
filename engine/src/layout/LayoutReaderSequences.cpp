/*
 * Reads the sequences of a layout into LayoutSequence objects and hands them to the animation
 * manager. Nodes must have been read already, because tracks find theirs by name in names_ and
 * percentages need the parents' sizes. readSequence() collects events and calls readTrack() for
 * the keys, and chains are linked once the last sequence is in. Names, call-backs, frames and
 * percentages are resolved here, so playback works on finished values. A faulty key, event, track
 * or sequence is reported and skipped by itself, and the rest still loads.
 */
#include "LayoutSequence.h"
#include "LayoutText.h"
#include "engine/Assets.h"
#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"
#include "engine/Texture.h"

#include <tinyxml2.h>

#include <algorithm>

namespace eng {

namespace {

std::string attr(const tinyxml2::XMLElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? std::string(v) : std::string();
}

struct EaseName {
    const char* name;
    EaseKind kind;
    bool takesRate;
};

// "instant" shares the linear kind; what sets it apart is the instant flag, which readTrack() sets
// by comparing the name.
constexpr EaseName kEases[] = {
    {"linear", EaseKind::Linear, false},
    {"instant", EaseKind::Linear, false},
    {"in", EaseKind::In, true},
    {"out", EaseKind::Out, true},
    {"inout", EaseKind::InOut, true},
    {"sinein", EaseKind::SineIn, false},
    {"sineout", EaseKind::SineOut, false},
    {"sineinout", EaseKind::SineInOut, false},
    {"expoin", EaseKind::ExponentialIn, false},
    {"expoout", EaseKind::ExponentialOut, false},
    {"expoinout", EaseKind::ExponentialInOut, false},
    {"backin", EaseKind::BackIn, false},
    {"backout", EaseKind::BackOut, false},
    {"backinout", EaseKind::BackInOut, false},
    {"bouncein", EaseKind::BounceIn, false},
    {"bounceout", EaseKind::BounceOut, false},
    {"bounceinout", EaseKind::BounceInOut, false},
    {"elasticin", EaseKind::ElasticIn, true},
    {"elasticout", EaseKind::ElasticOut, true},
    {"elasticinout", EaseKind::ElasticInOut, true},
};

const EaseName* findEase(const std::string& name) {
    for (const auto& e : kEases) {
        if (name == e.name) {
            return &e;
        }
    }
    return nullptr;
}

bool isElastic(EaseKind k) {
    return k == EaseKind::ElasticIn || k == EaseKind::ElasticOut || k == EaseKind::ElasticInOut;
}

// A frame name from a loaded sheet, else a picture file shown whole.
SpriteFrame* frameForValue(const std::string& value) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(value)) {
        return frame;
    }
    if (value.empty() || !FileUtils::getInstance()->isFileExist(value)) {
        return nullptr;
    }
    Texture* texture = TextureCache::getInstance()->addImage(value);
    return SpriteFrame::create(texture,
                               Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

} // namespace

void LayoutReader::readSequences(const tinyxml2::XMLElement* layout) {
    struct Chain {
        std::string from, to;
        int line;
    };
    std::vector<Chain> chains;
    for (const auto* s = layout->FirstChildElement("sequence"); s; s = s->NextSiblingElement("sequence")) {
        // A larger count shows that readSequence() accepted the element. Without this, a skipped
        // second sequence of the same name would put its chain on the first one.
        size_t before = manager_->getSequenceNames().size();
        readSequence(s);
        if (s->Attribute("chain") && manager_->getSequenceNames().size() > before) {
            chains.push_back({attr(s, "name"), attr(s, "chain"), s->GetLineNum()});
        }
    }
    // Chains may name sequences further down the file.
    for (const Chain& c : chains) {
        line_ = c.line;
        if (!manager_->hasSequence(c.to)) {
            reportError("sequence \"%s\" chains to \"%s\", which is not in the file", c.from.c_str(),
                        c.to.c_str());
        } else {
            manager_->chain(c.from, c.to);
        }
    }
}

// A bad name or duration, or a name already taken, drops the whole sequence; a bad child drops
// just that child. The sequence reaches the manager at the end, even if nothing usable was found
// in it, and then it merely lasts its duration.
void LayoutReader::readSequence(const tinyxml2::XMLElement* element) {
    line_ = element->GetLineNum();
    auto sequence = std::make_unique<LayoutSequence>();
    sequence->name = attr(element, "name");
    sequence->line = line_;
    float duration = 0;
    if (sequence->name.empty()) {
        reportError("<sequence> without a name (skipped)");
        return;
    }
    if (manager_->hasSequence(sequence->name)) {
        reportError("a second sequence named \"%s\" (skipped)", sequence->name.c_str());
        return;
    }
    if (!layoutParseFloats(attr(element, "duration"), &duration, 1) || duration < 0) {
        reportError("sequence \"%s\" has a bad duration \"%s\" (skipped)", sequence->name.c_str(),
                    attr(element, "duration").c_str());
        return;
    }
    sequence->duration = duration;

    for (const auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        line_ = child->GetLineNum();
        std::string kind = child->Name();
        float time = 0;
        // A track has no time of its own, as its keys carry theirs; its time stays 0 and passes
        // the range check below.
        bool timed = kind == "track" || layoutParseFloats(attr(child, "time"), &time, 1);
        if (!timed || time < 0 || time > duration + 1e-6f) {
            reportError("<%s> at a bad time \"%s\" (skipped)", kind.c_str(), attr(child, "time").c_str());
            continue;
        }
        if (kind == "callback") {
            std::string name = attr(child, "name");
            std::string target = child->Attribute("target") ? attr(child, "target") : "root";
            if (target != "root" && target != "owner") {
                reportError("bad target \"%s\" for call-back \"%s\" (skipped)", target.c_str(), name.c_str());
                continue;
            }
            Ref* to = bindingTarget(target);
            auto* resolver = dynamic_cast<CallbackResolver*>(to);
            // Resolved while reading, so a wrong name shows up now with its line instead of during
            // play. A missing owner or one without a resolver ends in the same report.
            CallbackResolver::TimelineCallback fn =
                resolver ? resolver->onResolveTimelineCallback(to, name) : nullptr;
            if (!fn) {
                reportError("no call-back \"%s\" on the %s (skipped)", name.c_str(), target.c_str());
                continue;
            }
            sequence->events.push_back(LayoutEvent{time, std::move(fn), {}});
        } else if (kind == "sound") {
            std::string file = attr(child, "file");
            if (file.empty()) {
                reportError("<sound> without a file (skipped)");
                continue;
            }
            // With no function set, AnimationManager::advance() treats the event as a sound.
            sequence->events.push_back(LayoutEvent{time, nullptr, file});
        } else if (kind == "track") {
            readTrack(child, *sequence);
        } else {
            reportError("unknown element <%s> in a sequence (skipped)", kind.c_str());
        }
    }
    // advance() walks the events in order and stops at the first one not yet due, so they must be
    // sorted by time. The stable sort keeps document order for equal times: a sound and a
    // call-back both at 0.5 fire as written.
    std::stable_sort(sequence->events.begin(), sequence->events.end(),
                     [](const LayoutEvent& a, const LayoutEvent& b) { return a.time < b.time; });
    manager_->addSequence(std::move(sequence));
}

// Builds one track and adds it to the sequence only with at least one key, because
// applyResetRule() takes the first key without looking whether there is one. Keys end up in rising
// time order.
void LayoutReader::readTrack(const tinyxml2::XMLElement* element, LayoutSequence& sequence) {
    std::string nodeName = attr(element, "node");
    std::string propertyName = attr(element, "property");
    auto known =
        std::find_if(names_.begin(), names_.end(), [&](const auto& e) { return e.first == nodeName; });
    if (known == names_.end()) {
        reportError("track for a node \"%s\" that does not exist (skipped)", nodeName.c_str());
        return;
    }
    LayoutTrack track;
    track.node = known->second;
    // hold stays empty for the root: the root carries the manager as its user object, and the
    // manager has these tracks, so holding the root would tie the two in a circle.
    if (track.node != root_) {
        track.hold = track.node;
    }
    if (!layoutPropertyFromName(propertyName, track.property)) {
        reportError("no property \"%s\" (track skipped)", propertyName.c_str());
        return;
    }
    if (!layoutPropertyApplies(track.node, track.property)) {
        reportError("node \"%s\" is not a sprite and has no %s (track skipped)", nodeName.c_str(),
                    propertyName.c_str());
        return;
    }
    for (const auto& other : sequence.tracks) {
        if (other.sameTarget(track)) {
            reportError("a second track for %s of \"%s\" (skipped)", propertyName.c_str(), nodeName.c_str());
            return;
        }
    }
    Node* parent = track.node->getParent();
    // Matches the position attribute: percentages refer to the parent's content size, and for the
    // root to the size given to the read.
    Size parentSize = parent && track.node != root_ ? parent->getContentSize() : parentSize_;
    for (const auto* k = element->FirstChildElement(); k; k = k->NextSiblingElement()) {
        line_ = k->GetLineNum();
        if (std::string(k->Name()) != "key") {
            reportError("unknown element <%s> in a track (skipped)", k->Name());
            continue;
        }
        LayoutKey key;
        float time = 0;
        if (!layoutParseFloats(attr(k, "time"), &time, 1) || time < 0 || time > sequence.duration + 1e-6f) {
            reportError("key at a bad time \"%s\" (skipped)", attr(k, "time").c_str());
            continue;
        }
        // Late keys are dropped, not sorted in, and the comparison is with the last key kept.
        // Times 0, 1, 0.5, 2 leave 0, 1, 2; a key at the same time as the one before it stays.
        if (!track.keys.empty() && time < track.keys.back().time) {
            reportError("key at %g comes before the key at %g (skipped)", double(time),
                        track.keys.back().time);
            continue;
        }
        key.time = time;
        std::string value = attr(k, "value");
        bool ok = true;
        // The parsers write straight into the key. A failed parse may leave it half filled, which
        // does not matter as the key is then thrown away.
        float* v = key.value.v;
        bool percent[2] = {false, false};
        int bytes[3];
        switch (track.property) {
        case LayoutProperty::Position:
            ok = layoutParseFloats(value, v, 2, percent);
            // Turned into units once, here: 25% of a parent 400 wide is stored as 100, and a later
            // change of the parent's size does not move it.
            if (ok && percent[0]) {
                v[0] = v[0] / 100 * parentSize.width;
            }
            if (ok && percent[1]) {
                v[1] = v[1] / 100 * parentSize.height;
            }
            break;
        case LayoutProperty::Scale:
            ok = layoutParseScale(value, v[0], v[1]);
            break;
        case LayoutProperty::Rotation:
            ok = layoutParseFloats(value, v, 1);
            break;
        case LayoutProperty::Opacity:
            ok = layoutParseBytes(value, bytes, 1);
            // bytes has no defined content after a failed parse, so it is read only when ok.
            v[0] = ok ? float(bytes[0]) : 0;
            break;
        case LayoutProperty::Color:
            ok = layoutParseBytes(value, bytes, 3);
            for (int i = 0; ok && i < 3; ++i) {
                v[i] = float(bytes[i]);
            }
            break;
        case LayoutProperty::Visible:
            ok = layoutParseBool(value, key.value.flag);
            break;
        case LayoutProperty::Frame:
            key.value.frame = frameForValue(value);
            if (!key.value.frame) {
                reportError("no sprite frame or picture \"%s\" (key skipped)", value.c_str());
                Assets::reportMissing("sprite frame", value);
                // Goes on to the next key, past the general message below, since the missing frame
                // has been reported already.
                continue;
            }
            break;
        }
        if (!ok) {
            reportError("bad value \"%s\" for %s (key skipped)", value.c_str(), propertyName.c_str());
            continue;
        }
        if (const char* easeName = k->Attribute("ease")) {
            const EaseName* ease = findEase(easeName);
            if (!ease) {
                reportError("unknown ease \"%s\" (linear used)", easeName);
            } else {
                key.ease = ease->kind;
                key.instant = std::string(easeName) == "instant";
            }
        }
        // Set after the ease is known, since the default depends on it; a valid rate attribute
        // then replaces it. An elastic ease without a rate gets 0, another ease 2, and a rate of 3
        // gives 3 for both.
        key.rate = isElastic(key.ease) ? 0.0f : 2.0f;
        if (const char* rate = k->Attribute("rate")) {
            float r = 0;
            if (!layoutParseFloats(rate, &r, 1) || r <= 0) {
                reportError("bad rate \"%s\" (default used)", rate);
            } else {
                key.rate = r;
            }
        }
        track.keys.push_back(std::move(key));
    }
    line_ = element->GetLineNum();
    if (track.keys.empty()) {
        reportError("track for %s of \"%s\" has no usable key (skipped)", propertyName.c_str(),
                    nodeName.c_str());
        return;
    }
    sequence.tracks.push_back(std::move(track));
}

} // namespace eng
