/*
 * Plays a layout's named sequences and decides what follows when one ends. run() looks a numeric
 * type up in a table, while playEffect() and its two variants use a short list of effect names;
 * both start the sequence through the animation manager. The manager's completion callback comes
 * back to action_callback_me(), which handles effects by their flags and passes other ends to
 * onRunEnded(). setAnimationManager() has to come first: without a manager nothing starts, and it
 * clears the flags that earlier effects left set.
 */
#include "Animations/RoleAnimationLayer.h"

#include "engine/Log.h"
#include "engine/NotificationCenter.h"

#include <cstdio>

namespace {

// What a sequence started by run() does when it ends outside effect mode.
enum class OnEnd {
    Repeat,
    Jump1,
    Jump2,
    Hit,
    CoolJump,
    RemoveOpening, // the layer's grandparent goes, then a notification
    KeepLastFrame,
    StoryWin,
    CannonStand,
    SwitchCannon,
};

// Rows are found by the value of type, not by position, so the numbers may have gaps such as 11
// and 12. A row with RemoveOpening, StoryWin or SwitchCannon needs a notification, since
// onRunEnded() posts it unchecked.
struct RunType {
    int type;
    const char* record;
    const char* sequence;
    OnEnd onEnd;
    const char* notification;
};

// Types 1 and 7 play the same "jump1" sequence but end in different bird calls, so the end is
// chosen by type and not by sequence name.
constexpr RunType kRunTypes[] = {
    {0, "bird_fly", "fly", OnEnd::Repeat, nullptr},
    {1, "bird_jump1", "jump1", OnEnd::Jump1, nullptr},
    {2, "bird_jump2", "jump2", OnEnd::Jump2, nullptr},
    {3, "bird_run", "run", OnEnd::Repeat, nullptr},
    {4, "bird_drop", "drop", OnEnd::Repeat, nullptr},
    {5, "bird_hit", "hit", OnEnd::Hit, nullptr},
    {6, "bird_stand", "stand", OnEnd::Repeat, nullptr},
    {7, "bird_cool_jump", "jump1", OnEnd::CoolJump, nullptr},
    {8, "boss_action", "action", OnEnd::Repeat, nullptr},
    {9, "op_action", "action", OnEnd::RemoveOpening, "stage_op_skip"},
    {10, "oped_action", "action", OnEnd::RemoveOpening, "oped_skip"},
    {13, "boss_action_once", "action", OnEnd::KeepLastFrame, nullptr},
    {14, "story_win_action", "action", OnEnd::StoryWin, "story010_End_Loop"},
    {18, "cannon_fire", "cannon_fire", OnEnd::CannonStand, nullptr},
    {19, "cannon_stand", "cannon_stand", OnEnd::Repeat, nullptr},
    {20, "cannon_broken", "cannon_broken", OnEnd::Repeat, nullptr},
    {21, "cannon_open", "cannon_open", OnEnd::SwitchCannon, "switch_cannon"},
    {22, "splash_action", "action", OnEnd::Repeat, nullptr},
    {23, "story_win_action_loop", "action", OnEnd::Repeat, nullptr},
    {24, "stage_bottom_happy", "action", OnEnd::Repeat, nullptr},
};

const RunType* findRunType(int type) {
    for (const RunType& r : kRunTypes) {
        if (r.type == type) {
            return &r;
        }
    }
    return nullptr;
}

// Effect kinds: 0 "effect", 1 "die", 2 "action".
const char* effectSequence(int kind) {
    switch (kind) {
    case 0:
        return "effect";
    case 1:
        return "die";
    case 2:
        return "action";
    default:
        return nullptr;
    }
}

} // namespace

RoleAnimationLayer* RoleAnimationLayer::create() {
    return eng::createRef<RoleAnimationLayer>();
}

bool RoleAnimationLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    setRecordName("unknown_clip");
    return true;
}

void RoleAnimationLayer::setRecordName(const char* name) {
    std::snprintf(recordName_.data(), recordName_.size(), "%s", name);
}

// The old manager's callback holds this layer's pointer, so it is dropped before another manager
// takes over. Null unbinds the layer. bird_ and track_ are kept.
void RoleAnimationLayer::setAnimationManager(eng::AnimationManager* manager) {
    if (animationManager_ && animationManager_.get() != manager) {
        animationManager_->clearAnimationCompletedCallback();
    }
    animationManager_ = manager;
    loop_ = false;
    actionEffect_ = false;
    effectMode_ = false;
    destroyed_ = false;
    stopAtEnd_ = false;
    runType_ = kUnboundRunType;
    setRecordName("unknown_clip");
    if (animationManager_) {
        animationManager_->setAnimationCompletedCallback(
            this, [this](const std::string&) { action_callback_me(); });
    }
}

void RoleAnimationLayer::startSequence(const char* name) {
    if (!animationManager_) {
        eng::logWarning("RoleAnimationLayer::run(): no animation manager for \"%s\"", name);
        return;
    }
    animationManager_->runAnimationsForSequenceNamed(name);
}

// The type is stored before the lookup: run(11) leaves 11 in runType_, keeps the former record
// name and starts nothing. effectMode_ is not touched, so after an effect the ends follow the
// effect rules until setAnimationManager() resets it.
void RoleAnimationLayer::run(int type) {
    runType_ = type;
    const RunType* r = findRunType(type);
    if (!r) {
        eng::log("No animation type : %d, type_record : %s", type, recordName_.data());
        return;
    }
    setRecordName(r->record);
    startSequence(r->sequence);
}

// An unknown kind such as 3 still switches to effect mode but starts nothing. Kind 2 is remembered
// in actionEffect_ because the replay in action_callback_me() no longer knows the kind.
void RoleAnimationLayer::playEffect(int kind) {
    effectMode_ = true;
    const char* sequence = effectSequence(kind);
    if (!sequence) {
        return;
    }
    if (kind == 2) {
        actionEffect_ = true;
    }
    setRecordName(sequence);
    startSequence(sequence);
}

void RoleAnimationLayer::playCircleEffect(int kind) {
    // Set before the start, so the flag is in place when the first end arrives. Kind 1 plays "die"
    // once and then repeats "effect".
    loop_ = true;
    playEffect(kind);
}

void RoleAnimationLayer::playEffectStopEnd(int kind) {
    stopAtEnd_ = true;
    playEffect(kind);
}

void RoleAnimationLayer::destroy() {
    if (destroyed_) {
        return;
    }
    // Marked first, so a nested call or a late sequence end returns at once while the layer is
    // being taken apart.
    destroyed_ = true;
    if (animationManager_) {
        animationManager_->clearAnimationCompletedCallback();
    }
    // Removing may drop the parent's reference: keep this layer alive to the end of the call.
    eng::RefPtr<RoleAnimationLayer> keep(this);
    removeFromParentAndCleanup(true);
    animationManager_.reset();
    track_.reset();
}

// A node's position is in its parent's space, so the parent does the conversion; without a parent
// the position is returned as it is. When there is no track sprite, the layer's own position
// serves.
eng::Vec2 RoleAnimationLayer::getTrackWorldPosition() const {
    if (track_) {
        eng::Node* parent = track_->getParent();
        return parent ? parent->convertToWorldSpace(track_->getPosition()) : track_->getPosition();
    }
    eng::Node* parent = getParent();
    return parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
}

void RoleAnimationLayer::action_callback_me() {
    if (destroyed_) {
        return;
    }
    // loop_ wins over stopAtEnd_; with neither set the effect is finished and the layer removes
    // itself.
    if (effectMode_) {
        if (loop_) {
            startSequence(actionEffect_ ? "action" : "effect");
        } else if (!stopAtEnd_) {
            destroy();
        }
        return;
    }
    onRunEnded();
}

void RoleAnimationLayer::onRunEnded() {
    const RunType* r = findRunType(runType_);
    if (!r) {
        return;
    }
    switch (r->onEnd) {
    case OnEnd::Repeat:
        run(runType_);
        break;
    case OnEnd::Jump1:
        if (bird_) {
            bird_->jump1AnimationEnd();
        }
        break;
    case OnEnd::Jump2:
        if (bird_) {
            bird_->jump2AnimationEnd();
        }
        break;
    case OnEnd::Hit:
        if (bird_) {
            bird_->hitAnimationEnd();
        }
        break;
    case OnEnd::CoolJump:
        if (bird_) {
            bird_->coolJumpAnimationEnd();
        }
        break;
    // The callback goes first so that no further end reaches this layer, and keep holds it while
    // the grandparent is removed with the whole branch. The notification comes after the removal,
    // and is posted even when there is no grandparent. r points into the static table, so it stays
    // valid throughout.
    case OnEnd::RemoveOpening: {
        if (animationManager_) {
            animationManager_->clearAnimationCompletedCallback();
        }
        eng::RefPtr<RoleAnimationLayer> keep(this);
        eng::Node* parent = getParent();
        if (eng::Node* grandparent = parent ? parent->getParent() : nullptr) {
            grandparent->removeFromParentAndCleanup(true);
        }
        eng::NotificationCenter::getInstance()->postNotification(r->notification);
        break;
    }
    case OnEnd::KeepLastFrame:
        break;
    case OnEnd::StoryWin:
        // Here observers are told while the layer is still in place; destroy() comes after.
        eng::NotificationCenter::getInstance()->postNotification(r->notification);
        destroy();
        break;
    case OnEnd::CannonStand:
        // The run type stays 18, so "cannon_stand" repeats from here on.
        startSequence("cannon_stand");
        break;
    case OnEnd::SwitchCannon:
        eng::NotificationCenter::getInstance()->postNotification(r->notification);
        break;
    }
}

void RoleAnimationLayer::onTimeLineCallback() {
    eng::NotificationCenter::getInstance()->postNotification("oped_pause");
}

bool RoleAnimationLayer::onAssignMember(eng::Ref* target, const std::string& name, eng::Ref* value) {
    if (target != this) {
        return false;
    }
    if (name == "track") {
        // A value of another type casts to null, which also clears an earlier track.
        track_ = dynamic_cast<eng::Sprite*>(value);
        if (!track_) {
            eng::logWarning("RoleAnimationLayer::onAssignMember(): member \"track\" is not a sprite");
            return false;
        }
        return true;
    }
    if (name == "mAnimationManager") {
        animationManager_ = dynamic_cast<eng::AnimationManager*>(value);
        if (!animationManager_) {
            eng::logWarning(
                "RoleAnimationLayer::onAssignMember(): member \"mAnimationManager\" is not an animation "
                "manager");
            return false;
        }
        return true;
    }
    return false;
}

eng::CallbackResolver::TimelineCallback
RoleAnimationLayer::onResolveTimelineCallback(eng::Ref* target, const std::string& name) {
    if (target == this && name == "story_lines_pause") {
        return [this](eng::Node*) { onTimeLineCallback(); };
    }
    return {};
}
