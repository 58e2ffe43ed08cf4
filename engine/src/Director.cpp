/*
 * Drives the game one fixed step at a time and owns the change from one scene to the next.
 * replaceScene() only notes the wanted scene; step() runs the actions and the scheduler and then
 * makes the switch, so a scene can ask for its own replacement from inside an update. drawScene()
 * is separate from step() and changes no scene.
 */
#include "engine/Director.h"

#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Transition.h"

namespace eng {

Director::Director() = default;

Director* Director::getInstance() {
    static Director* director = new Director(); // lives until the process ends
    return director;
}

void Director::reset() {
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_.reset();
    next_.reset();
    touches_.removeAllHandlers();
    touches_.cancelAll();
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    // Comes after both scene references are dropped and the exit hooks have run, so what those
    // autoreleased goes now and not in a later step.
    AutoreleasePool::current().drain();
    frames_ = 0;
    epochMs_ = 0;
    animating_ = true;
    scheduler_.setTimeScale(1.0f);
    touches_.setDispatchEvents(true);
    pads_.setListener(nullptr);
    pads_.reset();
    if (overlay_) {
        overlay_->removeAllChildren();
    }
    postStep_ = nullptr;
    preStep_ = nullptr;
}

Node* Director::getOverlay() {
    if (!overlay_) {
        overlay_ = Node::create();
    }
    return overlay_.get();
}

void Director::runWithScene(Scene* scene) {
    if (running_) {
        logWarning("Director::runWithScene(): a scene is already running; replacing it");
    }
    replaceScene(scene);
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logWarning("Director::replaceScene(): null scene ignored");
        return;
    }
    // A second request before the switch replaces the first.
    next_ = scene;
}

void Director::setNextScene() {
    if (!next_) {
        return;
    }
    bool runningIsTransition = dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next_.get()) != nullptr;
    // Holds the old scene through its exit calls and past the assignment to running_; the cast
    // further down still needs it.
    RefPtr<Scene> old = running_;
    // A transition takes over the old scene; it ends that scene itself when it is done.
    if (old && !nextIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    running_ = next_;
    next_.reset();
    // A transition that gives way to its own incoming scene gets no enter calls here. The cast is
    // reached only when the old scene is a transition.
    if (!runningIsTransition || running_.get() != static_cast<TransitionScene*>(old.get())->getInScene()) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

void Director::setDesignResolution(Size design) {
    design_ = design;
    setFrameSize(frame_);
}

void Director::setFrameSize(Size pixels) {
    frame_ = pixels;
    // Fixed height: the whole design height shows; the width follows the frame's aspect.
    float aspect = pixels.height > 0 ? pixels.width / pixels.height : design_.width / design_.height;
    // With a design of 1024x768 and a frame of 1920x1080 the aspect is 1.778 and the visible size
    // about 1365x768. A frame of no height falls back to the design's aspect.
    visible_ = Size(design_.height * aspect, design_.height);
}

void Director::step() {
    if (!animating_) {
        return;
    }
    if (preStep_) {
        preStep_();
    }
    ++frames_;
    actions_.update(float(kStepSeconds));
    scheduler_.update(float(kStepSeconds));
    setNextScene();
    if (postStep_) {
        postStep_();
    }
    // Last, so objects autoreleased during the step live until its hooks are done.
    AutoreleasePool::current().drain();
}

void Director::drawScene(Renderer& renderer) {
    renderer.beginFrame({0, 0, 0, 255});
    if (running_) {
        running_->visit(renderer, AffineTransform::identity(), 255, Color3B{});
    }
    // Drawn after the scene, so it lies on top.
    if (overlay_ && !overlay_->getChildren().empty()) {
        overlay_->visit(renderer, AffineTransform::identity(), 255, Color3B{});
    }
    renderer.endFrame();
}

} // namespace eng
