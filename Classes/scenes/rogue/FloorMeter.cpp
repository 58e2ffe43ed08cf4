#include "scenes/rogue/FloorMeter.h"

#include "Layers/HudLabel.h"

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
    floorLabel_ = HudLabel::create("FLOOR 0", 0.6f);
    floorLabel_->setAnchorPoint({1, 1});
    addChild(floorLabel_);
    bestLabel_ = HudLabel::create("", 0.4f);
    bestLabel_->setAnchorPoint({1, 1});
    bestLabel_->setPosition(0, -44);
    addChild(bestLabel_);
    show(0);
    return true;
}

void FloorMeter::show(int floor) {
    if (floor == floor_) {
        return;
    }
    floor_ = floor;
    HudLabel::setText(floorLabel_, "FLOOR " + std::to_string(floor));
    std::string best = daily_ ? "TODAY " : "BEST ";
    if (best_ <= 0) {
        HudLabel::setText(bestLabel_, daily_ ? "DAILY CLIMB" : "");
    } else if (floor > best_) {
        HudLabel::setText(bestLabel_, "NEW BEST");
    } else {
        HudLabel::setText(bestLabel_, best + std::to_string(best_));
    }
}
