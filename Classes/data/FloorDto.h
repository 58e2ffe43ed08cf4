#pragma once

#include "core/FixedText.h"
#include "engine/Ref.h"

#include <string_view>

// One platform row of a stair pattern in the fixed layout the play scenes decode.
// `FloorPatten`: positions 0-1 direction digits, 2 row kind, 3/5/7/9 platform codes of columns 1-4,
// 4/6/8 separator codes, 10-17 an optional tail (two groups of four, one character per column).
// `StairSpeed`: ten characters aligned with it, "=" except under a moving platform with a speed,
// where the character code is 61 + sign * speed.
class FloorDto : public eng::Ref {
public:
    static FloorDto* create();
    bool init() { return true; }

    const char* getFloorPatten() const { return floorPatten_.c_str(); }
    void setFloorPatten(const char* text) { floorPatten_.set(text); }
    void setFloorPatten(std::string_view text) { floorPatten_.set(text); }
    const char* getStairSpeed() const { return stairSpeed_.c_str(); }
    void setStairSpeed(const char* text) { stairSpeed_.set(text); }
    void setStairSpeed(std::string_view text) { stairSpeed_.set(text); }

private:
    FixedText<64> floorPatten_;
    FixedText<16> stairSpeed_;
};
