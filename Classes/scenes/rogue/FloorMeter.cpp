/*
 * Shows the floor reached and, below it, the best floor to beat, rewriting both labels only when
 * the floor number changes.
 */
#include "scenes/rogue/FloorMeter.h"

#include "core/GameLabel.h"

FloorMeter* FloorMeter::create(int best, bool daily) {
    auto* meter = new FloorMeter();
    if (!meter->init(best, daily)) {
        delete meter;
        return nullptr;
    }
    meter->autorelease();
    return meter;
}

bool FloorMeter::init(int best, bool daily) {
    if (!eng::Node::init()) {
        return false;
    }
    best_ = best;
    daily_ = daily;
    // Right-aligned under the meter's own point (its top right corner).
    floorLabel_ = GameLabel::create("FLOOR 0", GameLabel::banner(34, GameLabel::kSun));
    floorLabel_->setAnchorPoint({1, 1});
    addChild(floorLabel_);
    bestLabel_ = GameLabel::create(" ", GameLabel::banner(22, GameLabel::kWhite));
    bestLabel_->setAnchorPoint({1, 1});
    bestLabel_->setPosition(0, -44);
    addChild(bestLabel_);
    // floor_ starts at -1, so this first call counts as a change and fills both labels.
    show(0);
    return true;
}

void FloorMeter::show(int floor) {
    if (floor == floor_ || !floorLabel_) {
        return;
    }
    floor_ = floor;
    floorLabel_->setString("FLOOR " + std::to_string(floor));
    std::string best = daily_ ? "TODAY " : "BEST ";
    // best_ keeps its value from init for the whole run. With a best of 12, floor 12 still shows
    // "BEST 12" and floor 13 shows "NEW BEST".
    if (best_ <= 0) {
        bestLabel_->setString(daily_ ? "DAILY CLIMB" : "");
    } else if (floor > best_) {
        bestLabel_->setString("NEW BEST");
    } else {
        bestLabel_->setString(best + std::to_string(best_));
    }
}
