/*
 * Moves property values between nodes and the timeline. A node's value can be read into a
 * LayoutValue and written back, and layoutValueAt works out what a track holds at a given time, by
 * easing between two keys or by holding the earlier one. Reading and applying use the same slots
 * of the value, so the two switches must change together.
 */
#include "LayoutSequence.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

struct PropertyName {
    const char* name;
    LayoutProperty property;
};

// Both name lookups walk this table, so a new property needs a row here as well as a case in each
// switch below.
constexpr PropertyName kProperties[] = {
    {"position", LayoutProperty::Position}, {"scale", LayoutProperty::Scale},
    {"rotation", LayoutProperty::Rotation}, {"opacity", LayoutProperty::Opacity},
    {"color", LayoutProperty::Color},       {"visible", LayoutProperty::Visible},
    {"frame", LayoutProperty::Frame},
};

// Clamped before the conversion, which would otherwise wrap: 300 gives 255 instead of 44, and -3
// gives 0.
uint8_t toByte(float v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// These properties have nothing between two values, so a key holds until the next one.
bool steps(LayoutProperty p) {
    return p == LayoutProperty::Visible || p == LayoutProperty::Frame;
}

} // namespace

bool layoutPropertyFromName(const std::string& name, LayoutProperty& out) {
    for (const auto& p : kProperties) {
        if (name == p.name) {
            out = p.property;
            return true;
        }
    }
    return false;
}

const char* layoutPropertyName(LayoutProperty p) {
    for (const auto& e : kProperties) {
        if (e.property == p) {
            return e.name;
        }
    }
    return "?";
}

bool layoutPropertyApplies(const Node* node, LayoutProperty p) {
    return p != LayoutProperty::Frame || dynamic_cast<const Sprite*>(node) != nullptr;
}

LayoutValue layoutReadValue(const Node* node, LayoutProperty p) {
    LayoutValue v;
    switch (p) {
    case LayoutProperty::Position:
        v.v[0] = node->getPositionX();
        v.v[1] = node->getPositionY();
        break;
    case LayoutProperty::Scale:
        v.v[0] = node->getScaleX();
        v.v[1] = node->getScaleY();
        break;
    case LayoutProperty::Rotation:
        v.v[0] = node->getRotation();
        break;
    case LayoutProperty::Opacity:
        v.v[0] = node->getOpacity();
        break;
    case LayoutProperty::Color:
        v.v[0] = node->getColor().r;
        v.v[1] = node->getColor().g;
        v.v[2] = node->getColor().b;
        break;
    case LayoutProperty::Visible:
        v.flag = node->isVisible();
        break;
    case LayoutProperty::Frame:
        if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
            v.frame = sprite->getDisplayFrame();
            // A sprite showing a bare texture gets a frame made from its texture and rect, so that
            // its picture can be put back later like that of any other sprite.
            if (!v.frame && sprite->getTexture()) {
                v.frame = SpriteFrame::create(sprite->getTexture(), sprite->getTextureRect());
            }
        }
        break;
    }
    return v;
}

void layoutApplyValue(Node* node, LayoutProperty p, const LayoutValue& v) {
    switch (p) {
    case LayoutProperty::Position:
        node->setPosition(v.v[0], v.v[1]);
        break;
    case LayoutProperty::Scale:
        node->setScaleX(v.v[0]);
        node->setScaleY(v.v[1]);
        break;
    case LayoutProperty::Rotation:
        node->setRotation(v.v[0]);
        break;
    case LayoutProperty::Opacity:
        node->setOpacity(toByte(v.v[0]));
        break;
    case LayoutProperty::Color:
        node->setColor({toByte(v.v[0]), toByte(v.v[1]), toByte(v.v[2])});
        break;
    case LayoutProperty::Visible:
        node->setVisible(v.flag);
        break;
    case LayoutProperty::Frame:
        // A null frame leaves the picture alone, and a frame already on display is not set again.
        if (auto* sprite = dynamic_cast<Sprite*>(node);
            sprite && v.frame && !sprite->isFrameDisplayed(v.frame)) {
            sprite->setDisplayFrame(v.frame);
        }
        break;
    }
}

LayoutValue layoutValueAt(const LayoutTrack& track, double t) {
    const auto& keys = track.keys;
    // The track needs at least one key, and its keys must be in time order. Any time up to the
    // first key gets that key's value.
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    // The last key at or before t.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) {
        ++i;
    }
    const LayoutKey& from = keys[i];
    // The last key holds for good, and so does an instant key until the next one is reached.
    if (i + 1 == keys.size() || from.instant || steps(track.property)) {
        return from.value;
    }
    const LayoutKey& to = keys[i + 1];
    double span = to.time - from.time;
    // With keys at 1 s and 3 s, t = 1.5 gives f = 0.25; if easing leaves that unchanged, a value
    // going from 10 to 30 is then 15.
    float f = span > 0 ? float((t - from.time) / span) : 1.0f;
    float e = easeValue(from.ease, f, from.rate);
    LayoutValue v;
    for (int k = 0; k < 3; ++k) {
        v.v[k] = from.value.v[k] + (to.value.v[k] - from.value.v[k]) * e;
    }
    return v;
}

} // namespace eng
