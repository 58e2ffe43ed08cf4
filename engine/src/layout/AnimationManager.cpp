/*
 * Plays keyframed sequences on a layout's node tree, one at a time. Starting a sequence resets the
 * nodes and, if none is there yet, puts a player action on the root; the player's steps drive
 * advance(), which applies track values, fires due events and hands over to complete() at the end.
 * Starting, stopping and finishing all change generation_, so code that has just returned from a
 * call-back can tell whether its sequence is still the current one. The root node and the base
 * values must be set before the first run.
 */
#include "engine/LayoutAnimationManager.h"

#include "LayoutSequence.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace eng {

namespace {
bool gSoundEnabled = true;
constexpr double kEps = Scheduler::kTimeEpsilon;
} // namespace

// The action that carries a manager's running sequence on the root node. It keeps the manager
// alive while it runs; the manager only points back at it.
class LayoutPlayer : public Action {
public:
    explicit LayoutPlayer(AnimationManager* manager) : manager_(manager) {}
    ~LayoutPlayer() override { detach(); }

    void step(float dt) override {
        if (manager_) {
            // A call-back inside advance() may stop the sequence, which empties manager_; this
            // second reference keeps the manager alive until advance() returns.
            RefPtr<AnimationManager> keep = manager_;
            keep->advance(dt);
        }
    }
    void update(float) override {}
    bool isDone() const override { return !manager_ || isCancelled(); }
    Action* clone() const override { return nullptr; }
    // Taken off its node (stopAllActions, cleanup): the sequence stops where it is.
    void cancel() override {
        Action::cancel();
        detach();
    }
    // Gives up the manager before telling it, so a nested or repeated call finds nothing to do,
    // while the local reference holds the manager through playerGone().
    void detach() {
        if (manager_) {
            RefPtr<AnimationManager> m = std::move(manager_);
            m->playerGone(this);
        }
    }

private:
    RefPtr<AnimationManager> manager_;
};

AnimationManager* AnimationManager::create() {
    return createRef<AnimationManager>();
}

AnimationManager::~AnimationManager() = default;

void AnimationManager::setSoundEnabled(bool on) {
    gSoundEnabled = on;
}
bool AnimationManager::isSoundEnabled() {
    return gSoundEnabled;
}

void AnimationManager::setSource(const std::string& file, int line) {
    file_ = file;
    line_ = line;
}

void AnimationManager::addSequence(std::unique_ptr<LayoutSequence> sequence) {
    sequences_.push_back(std::move(sequence));
}

LayoutSequence* AnimationManager::find(const std::string& name) const {
    for (const auto& s : sequences_) {
        if (s->name == name) {
            return s.get();
        }
    }
    return nullptr;
}

bool AnimationManager::hasSequence(const std::string& name) const {
    return find(name) != nullptr;
}

std::vector<std::string> AnimationManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const auto& s : sequences_) {
        names.push_back(s->name);
    }
    return names;
}

float AnimationManager::getSequenceDuration(const std::string& name) const {
    const LayoutSequence* s = find(name);
    return s ? float(s->duration) : -1.0f;
}

// An empty next removes the chain; a sequence chained to its own name loops. The value is read
// when the sequence completes, so it can change during play.
bool AnimationManager::chain(const std::string& name, const std::string& next) {
    LayoutSequence* s = find(name);
    if (!s || (!next.empty() && !find(next))) {
        logWarning("%s:%d: cannot chain \"%s\" to \"%s\": no such sequence", file_.c_str(), line_,
                   name.c_str(), next.c_str());
        return false;
    }
    s->chain = next;
    return true;
}

const std::string& AnimationManager::getRunningSequenceName() const {
    static const std::string kNone;
    return running_ ? running_->name : kNone;
}

void AnimationManager::setAnimationCompletedCallback(Ref* target, CompletedCallback fn) {
    completedTarget_ = fn ? target : nullptr;
    completed_ = std::move(fn);
}

// Records the present value of each node and property pair that some sequence animates, once per
// pair. It must run after the sequences are added and before one plays, or animated values would
// be taken for the originals.
void AnimationManager::captureBaseValues() {
    bases_.clear();
    for (const auto& s : sequences_) {
        for (const LayoutTrack& t : s->tracks) {
            bool known = false;
            for (const auto& b : bases_) {
                known = known || b->sameTarget(t);
            }
            if (!known) {
                auto base = std::make_unique<LayoutTrackBase>();
                base->node = t.node;
                base->hold = t.hold;
                base->property = t.property;
                base->value = layoutReadValue(t.node, t.property);
                bases_.push_back(std::move(base));
            }
        }
    }
}

bool AnimationManager::runAnimationsForSequenceNamed(const std::string& name) {
    LayoutSequence* s = find(name);
    if (!s) {
        logWarning("%s:%d: no sequence named \"%s\"", file_.c_str(), line_, name.c_str());
        return false;
    }
    if (!root_) {
        logWarning("%s:%d: sequence \"%s\" has no node to play on", file_.c_str(), line_, name.c_str());
        return false;
    }
    start(s);
    return true;
}

void AnimationManager::start(LayoutSequence* sequence) {
    ++generation_;
    running_ = sequence;
    elapsed_ = 0;
    nextEvent_ = 0;
    applyResetRule(*sequence);
    if (!player_) {
        player_ = new LayoutPlayer(this);
        player_->autorelease();
        root_->runAction(player_);
    }
}

// Undoes what an earlier sequence changed. If one moved and faded a node and the next only fades
// it, the position returns to its captured value and the opacity takes the next sequence's first
// key.
void AnimationManager::applyResetRule(const LayoutSequence& sequence) {
    for (const auto& b : bases_) {
        bool animated = false;
        for (const LayoutTrack& t : sequence.tracks) {
            animated = animated || t.sameTarget(*b);
        }
        if (!animated) {
            layoutApplyValue(b->node, b->property, b->value);
        }
    }
    for (const LayoutTrack& t : sequence.tracks) {
        layoutApplyValue(t.node, t.property, t.keys.front().value);
    }
}

void AnimationManager::stopAnimations() {
    ++generation_;
    running_ = nullptr;
    if (LayoutPlayer* p = player_) {
        // Cleared first, so that playerGone(), reached through detach(), sees a player that is no
        // longer current and does nothing.
        player_ = nullptr;
        p->detach();
        if (root_) {
            root_->stopAction(p);
        }
    }
}

void AnimationManager::playerGone(LayoutPlayer* player) {
    if (player_ == player) {
        player_ = nullptr;
        running_ = nullptr;
        ++generation_;
    }
}

// Values come first, then events, then completion. With a duration of 1.0, elapsed 0.98 and a step
// of 0.05, time is cut from 1.03 to 1.0, so the end values are applied exactly; the 0.03 left over
// is not passed to a chained sequence.
void AnimationManager::advance(double dt) {
    if (!running_) {
        return;
    }
    const unsigned generation = generation_;
    LayoutSequence* s = running_;
    elapsed_ += dt;
    double t = std::min(elapsed_, s->duration);
    for (const LayoutTrack& track : s->tracks) {
        layoutApplyValue(track.node, track.property, layoutValueAt(track, t));
    }
    while (nextEvent_ < s->events.size() && s->events[nextEvent_].time <= elapsed_ + kEps) {
        // The index moves on before the call: a call-back that restarts the sequence sets it to 0,
        // and that must stand.
        const LayoutEvent& e = s->events[nextEvent_++];
        if (e.callback) {
            auto fn = e.callback;
            fn(root_);
            if (generation_ != generation) {
                return; // the call-back started or stopped a sequence
            }
        } else if (gSoundEnabled) {
            Audio::get()->playEffect(e.sound, false);
        }
    }
    if (elapsed_ + kEps >= s->duration) {
        complete();
    }
}

// Copies what it needs and clears running_ before the completion call-back, which therefore sees
// nothing running and may start a sequence itself. If it starts or stops one, generation_ differs
// and the chained sequence is dropped.
void AnimationManager::complete() {
    std::string name = running_->name;
    std::string next = running_->chain;
    running_ = nullptr;
    lastCompleted_ = name;
    const unsigned generation = ++generation_;
    if (completed_) {
        auto fn = completed_;
        fn(name);
    }
    if (generation_ == generation && !next.empty()) {
        if (LayoutSequence* s = find(next); s && root_) {
            start(s);
        }
    }
    if (!running_ && player_) {
        // Nothing follows: the player ends with this step.
        LayoutPlayer* p = player_;
        player_ = nullptr;
        p->detach();
    }
}

} // namespace eng
