/*
 * Plays a timed change between two scenes as a scene of its own. While it runs, touch dispatching
 * is off, scheduled ticks add up the elapsed time, and visit() draws one of the two scenes with an
 * overlay on top. When the time is up it asks the Director to replace it with the incoming scene,
 * and its onExit() completes the hand-over. The tile variant supplies an overlay of black tiles
 * that sweeps from a chosen corner.
 */
#include "engine/Transition.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!Scene::init() || !scene) {
        return false;
    }
    duration_ = duration;
    in_ = scene;
    // The outgoing scene is whichever is running when the transition is made, not when it is
    // entered. An empty scene stands in if there is none, so later calls can use out_ without a
    // null check.
    out_ = Director::getInstance()->getRunningScene();
    if (!out_) {
        out_ = Scene::create();
    }
    return true;
}

float TransitionScene::progress() const {
    // A duration of zero or less counts as finished, which also avoids the division. With 0.5 of 2
    // seconds elapsed the result is 0.25.
    return duration_ <= 0 ? 1.0f : float(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    out_->onExitTransitionDidStart();
    // The incoming scene is entered at the start, but is told that the transition finished only in
    // onExit().
    in_->onEnter();
    schedule(
        [this](float dt) {
            elapsed_ += dt;
            // Summed time steps can land just short of the duration; the tolerance keeps that from
            // costing one more tick.
            if (elapsed_ + Scheduler::kTimeEpsilon >= duration_) {
                finish();
            }
        },
        "transition");
}

void TransitionScene::finish() {
    // Lets the replacement be requested only once.
    if (finished_) {
        return;
    }
    finished_ = true;
    unschedule("transition");
    Director::getInstance()->replaceScene(in_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    // Undoes the switch-off made in onEnter(). The outgoing scene then gets the second half of its
    // exit, and after it the incoming one learns that it has the stage.
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    out_->onExit();
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Only the outgoing scene is cleaned up, because the incoming one goes on running.
    out_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                            Color3B parentColor) {
    Scene* shown = showsInScene() ? in_.get() : out_.get();
    shown->visit(renderer, parentToWorld, parentOpacity, parentColor);
    drawOver(renderer);
}

TransitionFadeTiles* TransitionFadeTiles::create(float duration, Scene* scene, Corner from) {
    return createRef<TransitionFadeTiles>(duration, scene, from);
}

bool TransitionFadeTiles::init(float duration, Scene* scene, Corner from) {
    from_ = from;
    return initWithDuration(duration, scene);
}

uint8_t TransitionFadeTiles::tileOpacity(int x, int y) const {
    // Distance of the tile from the starting corner, 0 (the corner) to 1 (the opposite corner).
    int dx = (from_ == Corner::BottomLeft || from_ == Corner::TopLeft) ? x : kColumns - 1 - x;
    int dy = (from_ == Corner::BottomLeft || from_ == Corner::BottomRight) ? y : kRows - 1 - y;
    // The divisor is the largest possible dx + dy, (kColumns - 1) + (kRows - 1), so the opposite
    // corner gives exactly 1.
    float d = float(dx + dy) / float(kColumns + kRows - 2);
    float p = progress();
    // The first half covers the old scene, the second uncovers the new one, both sweeping from the corner.
    float sweep = p < 0.5f ? p * 2 : p * 2 - 1;
    const float band = 0.3f;
    // A soft edge 0.3 wide moves across the tiles. The factor 1 + band takes it past the far
    // corner: at sweep 1, d = 1 gives (1.3 - 1) / 0.3 = 1. At sweep 0.5, a tile at d = 0.5 is half
    // covered and one at d = 0.35 fully.
    float f = std::clamp((sweep * (1 + band) - d) / band, 0.0f, 1.0f);
    float cover = p < 0.5f ? f : 1 - f;
    if (p >= 1.0f) {
        cover = 0;
    }
    return uint8_t(std::lround(cover * 255));
}

void TransitionFadeTiles::drawOver(Renderer& renderer) {
    Size visible = Director::getInstance()->getVisibleSize();
    float w = visible.width / kColumns;
    float h = visible.height / kRows;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            uint8_t a = tileOpacity(x, y);
            if (a == 0) {
                continue;
            }
            AffineTransform t;
            t.tx = float(x) * w;
            t.ty = float(y) * h;
            // A hair wider so neighbouring tiles leave no seam.
            renderer.drawColorQuad(t, {w + 0.5f, h + 0.5f}, {0, 0, 0, a});
        }
    }
}

} // namespace eng
