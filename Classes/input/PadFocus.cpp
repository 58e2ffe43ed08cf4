/*
 * Works out which button a pad points at from the list the caller passes in on each call. Only the
 * name, layer and tag of the last choice are kept between calls, and current() looks them up again
 * in the new list. move() ties the parts together: current() gives the starting button, next()
 * scores the others, and hold() stores the winner. Returned pointers lead into the caller's
 * vector, so they are good only while that vector lives unchanged.
 */
#include "input/PadFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The last of the four characters is not looked at: "pad1" is a play target, "pad" and "pad10" are
// not.
bool isPlayTarget(const std::string& name) {
    return name == "ccTouchBegan" || (name.size() == 4 && name.compare(0, 3, "pad") == 0);
}

} // namespace

std::vector<Button> PadFocus::focusable(const std::vector<Button>& all, float screenWidth,
                                        float screenHeight) {
    std::vector<Button> out;
    for (const Button& b : all) {
        bool onScreen = b.x >= 0 && b.x <= screenWidth && b.y >= 0 && b.y <= screenHeight;
        if (b.pressable() && onScreen && !isPlayTarget(b.name)) {
            out.push_back(b);
        }
    }
    return out;
}

const Button* PadFocus::byDefault(const std::vector<Button>& buttons, float screenWidth, float screenHeight) {
    const Button* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Button& b : buttons) {
        float d = std::hypot(b.x - screenWidth / 2, b.y - screenHeight / 2);
        // Strictly nearer, so of two buttons equally far from the middle the earlier one in the
        // list wins.
        if (d < bestDistance) {
            best = &b;
            bestDistance = d;
        }
    }
    return best;
}

const Button* PadFocus::next(const std::vector<Button>& buttons, const Button& from, Direction direction) {
    float dx = 0, dy = 0;
    switch (direction) {
    case Direction::Up:
        dy = 1;
        break;
    case Direction::Down:
        dy = -1;
        break;
    case Direction::Left:
        dx = -1;
        break;
    case Direction::Right:
        dx = 1;
        break;
    }
    const Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Button& b : buttons) {
        float along = (b.x - from.x) * dx + (b.y - from.y) * dy;
        float across = std::fabs((b.x - from.x) * dy - (b.y - from.y) * dx);
        // Half a unit: buttons side by side are not above one another.
        if (along < 0.5f) {
            continue;
        }
        // Distance off to the side counts double. Going Right from (0, 0), a button at (100, 0)
        // scores 100 and one at (60, 30) scores 60 + 2 * 30 = 120, so the farther but straight one
        // wins.
        float score = along + 2 * across;
        if (score < bestScore) {
            best = &b;
            bestScore = score;
        }
    }
    return best;
}

void PadFocus::hold(const Button& button) {
    has_ = true;
    name_ = button.name;
    layer_ = button.layer;
    tag_ = button.tag;
}

const Button* PadFocus::current(const std::vector<Button>& buttons, float screenWidth, float screenHeight) {
    if (has_) {
        auto it = std::find_if(buttons.begin(), buttons.end(), [this](const Button& b) {
            return b.name == name_ && b.tag == tag_ && b.layer == layer_;
        });
        if (it != buttons.end()) {
            return &*it;
        }
    }
    const Button* fallback = byDefault(buttons, screenWidth, screenHeight);
    if (fallback) {
        hold(*fallback);
    } else {
        has_ = false;
    }
    return fallback;
}

bool PadFocus::move(const std::vector<Button>& buttons, Direction direction, float screenWidth,
                    float screenHeight) {
    // With no focus held yet, this first settles on the default and then steps off it, all in one
    // call. If nothing lies that way, the default stays held although the result is false.
    const Button* from = current(buttons, screenWidth, screenHeight);
    if (!from) {
        return false;
    }
    const Button* to = next(buttons, *from, direction);
    if (!to) {
        return false;
    }
    hold(*to);
    return true;
}
