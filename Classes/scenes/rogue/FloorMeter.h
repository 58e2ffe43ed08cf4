#pragma once

#include "engine/Node.h"

class GameLabel;

// The height to beat in rogue play's head-up display, in the game's label style: the floor the bird
// has reached and, under it,
// the best floor of the bird (or of the day's climb), which turns into "NEW BEST" once beaten. It
// stands in the top right corner of the play area, above the item panel's icons and clear of the
// coin box in the middle and the hearts and return button on the left.
class FloorMeter : public eng::Node {
public:
    // `best`: the height to beat, 0 when there is none yet; `daily`: it is the day's best.
    static FloorMeter* create(int best, bool daily);
    using eng::Node::init;
    bool init(int best, bool daily);
    void show(int floor);
    int getFloor() const { return floor_; }

private:
    GameLabel* floorLabel_ = nullptr; // children
    GameLabel* bestLabel_ = nullptr;
    int best_ = 0;
    int floor_ = -1;
    bool daily_ = false;
};
