/*
 * Simulates a bird's flight on a copy of its state, so a look-ahead can run frames without moving
 * the real bird. A caller fills an arc with of(), may push() it, then calls step() once per frame
 * and asks where it meets a stair. Vertical speed is kept as a size in vy with its sign in dirY,
 * and the methods that turn the arc keep the two in step.
 */
#include "driver/BirdArc.h"

#include "actors/Bird.h"
#include "actors/Stair.h"
#include "actors/Wall.h"

#include <cmath>

namespace {
constexpr float kFieldWidth = 640;
}

BirdArc BirdArc::of(const Bird* bird, float vx) {
    BirdArc a;
    a.x = bird->getPositionX();
    a.y = bird->getPositionY();
    a.halfWidth = bird->getWidth() / 2;
    a.halfHeight = bird->getHeight() / 2;
    a.dirX = bird->getDirectionX();
    a.dirY = bird->getDirectionY();
    a.vy = bird->getFlyVY();
    a.ay0 = bird->getAY0();
    // A standing bird has no flight under way, so its arc starts from the base gravity.
    a.ay = bird->getFlying() ? bird->getAY() : a.ay0;
    a.vx = vx;
    a.jumpVy = bird->getFlyVY0() * (1 + bird->getJumpPower());
    return a;
}

void BirdArc::push() {
    vy = jumpVy;
    dirY = 1;
    ay = ay0;
}

void BirdArc::step() {
    // Gravity shrinks vy on the rise and grows it on the fall; reaching zero is the top, where the
    // arc hangs for one frame.
    vy -= dirY * ay;
    if (vy <= 0) {
        vy = 0;
        dirY = -1;
        ay = ay0;
    }
    x += vx * dirX;
    y += vy * dirY;
    // Also set while falling, when it equals the drop just made; meet() relies on that.
    if (vy > 0) {
        preVy = vy;
    }
    if (x >= kFieldWidth - halfWidth) {
        x = kFieldWidth - halfWidth;
        dirX = -1;
    } else if (x <= halfWidth) {
        x = halfWidth;
        dirX = 1;
    }
    bounceOffWalls();
}

bool BirdArc::bounceOffWalls() {
    if (!walls) {
        return false;
    }
    bool turned = false;
    for (const auto& wall : *walls) {
        if (wall->getHide() || std::fabs(y - wall->getPositionY()) >= halfHeight + wall->getHeight() / 2) {
            continue;
        }
        // A wall turns the bird once its centre line is within half the bird's width ahead.
        const float wx = wall->getPositionX();
        if (dirX < 0 && x - halfWidth < wx && wx < x) {
            // Sets the bird's edge against the wall's side: wall at 300, 20 wide, half width 25,
            // gives 335.
            x = wx + wall->getWidth() / 2 + halfWidth;
            dirX = 1;
            turned = true;
        } else if (dirX > 0 && x < wx && wx < x + halfWidth) {
            x = wx - wall->getWidth() / 2 - halfWidth;
            dirX = -1;
            turned = true;
        }
    }
    return turned;
}

void BirdArc::stopRise() {
    vy = 0;
    dirY = -1;
}

float BirdArc::stairXAfter(const Stair* s, int frames) {
    int state = s->getState();
    float x = s->getPositionX();
    if (state != STAIR_MOVE_TURN && state != STAIR_MOVE_WRAP) {
        return x;
    }
    int shift = s->getSpeedShift();
    // A positive shift doubles the speed per unit: 1, 2, 3 give 1, 2, 4 per frame.
    float step = (shift > 0 ? std::ldexp(1.0f, shift - 1) : s->getMoveVX()) * float(s->getDirection());
    float at = x + step * float(frames);
    if (state == STAIR_MOVE_WRAP) {
        const float span = kFieldWidth + Stair::kWidth;
        // fmod keeps the sign of a leftward overshoot, hence the added span. With a width of 80,
        // 690 wraps to -30.
        float t = std::fmod(at + Stair::kWidth / 2, span);
        return (t < 0 ? t + span : t) - Stair::kWidth / 2;
    }
    const float lo = Stair::kWidth / 2, hi = kFieldWidth - Stair::kWidth / 2, run = hi - lo;
    // Unfolds the there-and-back path into one loop of 2 * run; its second half is read backwards
    // from hi. With a width of 80, 620 becomes 580.
    float t = std::fmod(at - lo, 2 * run);
    t = t < 0 ? t + 2 * run : t;
    return t <= run ? lo + t : hi - (t - run);
}

// Call after the arc's k-th step(): stairs are projected k frames on, but the arc is taken as it
// stands. The first match in list order wins.
const Stair* BirdArc::meet(const std::vector<eng::RefPtr<Stair>>& stairs, int k) {
    const float h = halfHeight;
    for (const auto& ref : stairs) {
        const Stair* s = ref.get();
        int state = s->getState();
        if (state == 0 || state == 8 || s->getFFan() || (state == 7 && s->getStickOpen())) {
            continue;
        }
        float dx = std::fabs(stairXAfter(s, k) - x);
        float sh = s->getHeight();
        float sy = s->getPositionY();
        if (dirY > 0) {
            bool blocks = state == 5 || (state == 7 && !s->getStickOpen());
            float d = sy - y;
            if (blocks && dx < s->getWidth() / 2 && -sh / 2 < d && d < h + sh / 2) {
                stopRise();
                y = sy - h - sh / 2;
                // The arc now points down, so going on would test the remaining stairs for a
                // landing.
                return nullptr;
            }
            continue;
        }
        // A trap gate drops a bird that stands on it.
        if (dx > s->getWidth() / 2 || (state == 7 && s->getStickTrap())) {
            continue;
        }
        float d = y - sy;
        // The second test catches a fall that passed the standing height within this frame: d +
        // preVy is the height before the drop.
        if ((h <= d && d <= h + 1.75f * sh) || (d < h && d + preVy >= h)) {
            y = sy + h + sh / 2;
            return s;
        }
    }
    return nullptr;
}
