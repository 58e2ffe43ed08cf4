#pragma once

#include "engine/ActionManager.h"
#include "engine/Gamepad.h"
#include "engine/Layer.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "engine/Viewport.h"

#include <cstdint>
#include <functional>

namespace eng {

// Runs the game in fixed steps of exactly 1/60 s and owns the one clock: epoch + steps x 1000/60 ms.
// Every time the game reads (actions, schedules, the game's millisecond clock) comes from here, so the
// same epoch and the same input give the same run, frame for frame.
class Director {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;

    static Director* getInstance();
    // Tears down scenes, schedules, actions, touch handlers and the clock (tests start from here).
    void reset();

    // Scenes.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    // The scene that will replace the running one at the end of this step, if any.
    Scene* getNextScene() const { return next_.get(); }

    // Display, with the fixed-height policy: the design height is always visible, and the visible
    // width follows the aspect of the device's screen (the frame).
    void setDesignResolution(Size design);
    Size getDesignResolution() const { return design_; }
    // The device's screen in pixels. A desktop window stands in for a device with the design's
    // shape, whatever its own size (see viewportIn).
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frame_; }
    // The visible part of the design space (width follows the aspect; height = design height).
    Size getVisibleSize() const { return visible_; }
    Size getWinSize() const { return visible_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Where the visible screen lies on a drawing target of `pixels` (a window of any size, in
    // fullscreen, or a screenshot): whole, scaled to fit and centred, with bars on the sides left
    // over. Drawing and touches go through the same viewport.
    Viewport viewportIn(Size pixels) const { return Viewport::fit(visible_, pixels); }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // Stopping the loop freezes everything: steps do nothing and the clock does not move.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One fixed step: schedules and actions, then a pending scene change, then the release pool.
    void step();
    // Draws the running scene (and a transition in progress) into the renderer.
    void drawScene(Renderer& renderer);

    // The clock.
    void setClockEpochMs(double epochMs) { epochMs_ = epochMs; }
    double getClockEpochMs() const { return epochMs_; }
    double nowMs() const { return epochMs_ + double(frames_) * 1000.0 / 60.0; }
    uint64_t getFrameCount() const { return frames_; }

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actions_; }
    TouchDispatcher* getTouchDispatcher() { return &touches_; }
    PadDispatcher* getPadDispatcher() { return &pads_; }

    // A node drawn over every scene, in design units, that belongs to none of them: what is added
    // to it (a focus ring, a notice, a replay's banner) takes no touches, runs no actions and
    // outlives scene changes. It is always there; reset empties it.
    Node* getOverlay();

    // Called at the end of every step (the driver dumps state and takes screenshots here).
    void setPostStepHook(std::function<void()> hook) { postStep_ = std::move(hook); }
    // Called at the start of every step, before anything moves (a replay feeds its input here).
    void setPreStepHook(std::function<void()> hook) { preStep_ = std::move(hook); }

private:
    Director();
    void setNextScene();

    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    PadDispatcher pads_;
    RefPtr<Node> overlay_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    Size design_{854, 1138};
    Size frame_{854, 1138};
    Size visible_{854, 1138};
    double interval_ = kStepSeconds;
    bool displayStats_ = false;
    bool animating_ = true;
    double epochMs_ = 0;
    uint64_t frames_ = 0;
    std::function<void()> postStep_;
    std::function<void()> preStep_;
};

} // namespace eng
