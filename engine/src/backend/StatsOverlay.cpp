/*
 * Averages the time of 30 frames at a time and draws it with the live-node count on a dark panel.
 * frameTook() gathers times and renews the text even while the display is off; draw() shows it
 * only when the Director's flag is set.
 */
#include "backend/StatsOverlay.h"

#include "engine/Director.h"

#include <cstdio>

namespace eng {

StatsOverlay::StatsOverlay() {
    label_ = LabelTTF::create("", "Helvetica", 24);
    label_->setAnchorPoint({0, 0});
    label_->setPosition(8, 8);
    label_->setColor({255, 255, 0});
}

void StatsOverlay::frameTook(double seconds) {
    sum_ += seconds;
    if (++frames_ < 30) {
        return;
    }
    char text[96];
    // A sum of 0.48 seconds over 30 frames reads as 16.00 ms.
    std::snprintf(text, sizeof text, "%.2f ms  %ld nodes", sum_ * 1000.0 / frames_, Node::liveNodeCount());
    label_->setString(text);
    sum_ = 0;
    frames_ = 0;
}

void StatsOverlay::draw(Renderer& renderer) {
    if (!Director::getInstance()->isDisplayStats()) {
        return;
    }
    // Until the first 30 frames are in there is no average, so dashes stand in for it.
    if (label_->getString().empty()) {
        char text[64];
        std::snprintf(text, sizeof text, "-- ms  %ld nodes", Node::liveNodeCount());
        label_->setString(text);
    }
    Size s = label_->getContentSize();
    AffineTransform at;
    at.tx = 4;
    at.ty = 4;
    // The label sits at 8 and the panel starts at 4 with 8 added to its size, leaving a margin of
    // 4 on each side.
    renderer.drawColorQuad(at, Size(s.width + 8, s.height + 8), {0, 0, 0, 160});
    label_->visit(renderer, AffineTransform::identity(), 255, Color3B{});
}

} // namespace eng
