/*
 * Eases a world layer toward a target height and moves other layers along. Changing the camera
 * height only moves the aim; `follow` turns the remaining gap into a step for `scrollBy`. World
 * layers get the absolute offset and so cannot drift apart, while backgrounds add up scaled steps.
 * `setWorld` must come before any scrolling.
 */
#include "play/PlayCamera.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kRow = 80;
constexpr float kEase = 0.05f;
// Above the camera by more than this, a bird raises it by as much and a little more.
constexpr float kCatchUp = 2 * kRow;
constexpr float kCatchUpLift = 2 * kRow + 0.1f;
} // namespace

void PlayCamera::addBackground(eng::Node* layer, float rate) {
    backgrounds_.push_back({layer, rate});
}

void PlayCamera::reset(float base) {
    scrollOffset_ = 0;
    cameraBase_ = base;
    worldTop_ = base;
    cameraY_ = scrollOffset_ + base;
}

bool PlayCamera::atTop() const {
    return std::fabs(scrollOffset_) >= worldTop_;
}

void PlayCamera::follow() {
    scrollBy(easeStep());
}

float PlayCamera::easeStep() const {
    // With base 400, aim 600 and the world at 0, the gap is 200 and the step at rate 1 is 10,
    // which takes the offset to -10.
    return (world_->getPositionY() - (cameraBase_ - cameraY_)) * kEase * followRate_;
}

void PlayCamera::scrollBy(float step) {
    scrollStep_ = step;
    scrollOffset_ -= step;
    world_->setPositionY(scrollOffset_);
    for (auto& layer : withWorld_) {
        layer->setPositionY(scrollOffset_);
    }
    for (auto& background : backgrounds_) {
        background.layer->setPositionY(background.layer->getPositionY() - step * background.rate);
    }
}

void PlayCamera::catchUp(float birdY, bool limited) {
    if (birdY - kCatchUp > cameraY_) {
        cameraY_ += kCatchUpLift;
        if (limited) {
            cameraY_ = std::min(cameraY_, worldTop_);
        }
    }
}

void PlayCamera::coolJumpCatchUp(float birdY) {
    if (birdY > cameraY_) {
        cameraY_ = std::min(cameraY_ + kRow, worldTop_);
    }
}

void PlayCamera::aimAtLine(float lineY) {
    // Easing closes only part of the gap each frame, so the aim lies 1 to 2 units past the line;
    // the world then crosses the line instead of creeping toward it.
    cameraY_ = std::ceil(lineY + cameraBase_ + 1);
}

void PlayCamera::holdAt(float lineY) {
    scrollOffset_ = -lineY;
    world_->setPositionY(scrollOffset_);
    for (auto& layer : withWorld_) {
        layer->setPositionY(scrollOffset_);
    }
    aimAtLine(lineY);
}
