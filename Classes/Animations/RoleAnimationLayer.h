#pragma once

#include "Animations/RoleAnimationListener.h"
#include "engine/Layer.h"
#include "engine/LayoutAnimationManager.h"
#include "engine/LayoutHooks.h"
#include "engine/Sprite.h"

#include <array>
#include <string>

// The root of every role and effect layout (birds, bosses, cannons, coins, hit effects, title and
// story figures). It plays the file's sequences by a numeric run type or as an effect, and decides
// what happens when one ends: play it again, hand over to the next sequence, tell the owning bird,
// post a notification, or take itself away.
class RoleAnimationLayer : public eng::Layer, public eng::MemberAssigner, public eng::CallbackResolver {
public:
    // Run types that are not in the table leave the run type stored and start nothing.
    static constexpr int kUnboundRunType = 999;
    static constexpr size_t kRecordNameCapacity = 128;

    static RoleAnimationLayer* create();
    bool init() override;

    // Keeps (retains) the manager, clears the effect flags, resets the run type and the record name,
    // and takes the manager's sequence ends.
    void setAnimationManager(eng::AnimationManager* manager);
    eng::AnimationManager* getAnimationManager() const { return animationManager_.get(); }

    void run(int type);
    // 0 "effect", 1 "die", 2 "action"; the layer goes away when it ends.
    void playEffect(int kind);
    // The effect over and over ("action" for kind 2, else "effect").
    void playCircleEffect(int kind);
    // The effect once, keeping its last frame.
    void playEffectStopEnd(int kind);
    // Only the first call acts: stops the sequence ends and removes the layer from its parent.
    void destroy();

    // The bird told about the ends of its one-shot sequences (not owned; null for none).
    void setBird(RoleAnimationListener* bird) { bird_ = bird; }
    RoleAnimationListener* getBird() const { return bird_; }
    // Where the bird's track effect starts, in world coordinates.
    eng::Vec2 getTrackWorldPosition() const;

    // The sequence-end handler.
    void action_callback_me();
    // The timeline call-back "story_lines_pause".
    void onTimeLineCallback();

    int getRunType() const { return runType_; }
    const char* getRecordName() const { return recordName_.data(); }
    eng::Sprite* getTrack() const { return track_.get(); }
    bool isDestroyed() const { return destroyed_; }
    bool isEffectMode() const { return effectMode_; }

    // Layout hooks.
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Ref* value) override;
    TimelineCallback onResolveTimelineCallback(eng::Ref* target, const std::string& name) override;

private:
    void setRecordName(const char* name);
    void startSequence(const char* name);
    void onRunEnded();

    eng::RefPtr<eng::AnimationManager> animationManager_;
    eng::RefPtr<eng::Sprite> track_;
    bool loop_ = false;
    bool actionEffect_ = false;
    bool effectMode_ = false;
    bool destroyed_ = false;
    bool stopAtEnd_ = false;
    RoleAnimationListener* bird_ = nullptr; // non-owning: the bird outlives its figure
    int runType_ = kUnboundRunType;
    std::array<char, kRecordNameCapacity> recordName_{};
};
