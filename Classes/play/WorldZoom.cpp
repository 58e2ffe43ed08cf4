/*
 * Freezes a layer's children, runs one chained zoom on the layer itself, then thaws them and
 * reports back.
 */
#include "play/WorldZoom.h"

#include "engine/Action.h"

#include <vector>

namespace {
constexpr float kZoomIn = 0.3f;
constexpr float kHold = 0.3f;
constexpr float kZoomOut = 0.2f;
constexpr float kScale = 2.0f;
} // namespace

void WorldZoom::closeUp(eng::Node* world, eng::Vec2 at, std::function<void()> done) {
    // The copy holds references, so a child removed during the zoom can still be resumed at the
    // end.
    std::vector<eng::RefPtr<eng::Node>> paused(world->getChildren().begin(), world->getChildren().end());
    for (auto& child : paused) {
        child->pauseSchedulerAndActions();
    }
    // The move back is the exact opposite of the move in, which returns the layer to its place.
    world->runAction(eng::Sequence::create({
        eng::Spawn::create(
            {eng::ScaleTo::create(kZoomIn, kScale), eng::MoveBy::create(kZoomIn, {-at.x, -at.y})}),
        eng::DelayTime::create(kHold),
        eng::Spawn::create({eng::ScaleTo::create(kZoomOut, 1.0f), eng::MoveBy::create(kZoomOut, at)}),
        eng::CallFunc::create([paused, done = std::move(done)] {
            for (auto& child : paused) {
                child->resumeSchedulerAndActions();
            }
            if (done) {
                done();
            }
        }),
    }));
}
