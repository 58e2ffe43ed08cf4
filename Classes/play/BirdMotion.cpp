/*
 * Advances a bird by one frame: it picks a horizontal speed, applies gravity in the air, ends a
 * rise that has run out, then writes the clamped and wrapped position. Speeds, directions and
 * flags live in the Bird; only the walls, the wrap and the speed bonus come from the rules. `step`
 * runs `move` and then `applyHold`, so the acceleration chosen there first counts in the next
 * frame's `move`. The endings of a rise and the loss of a floor go through `flyOrDrop`.
 */
#include "play/BirdMotion.h"

#include "actors/Bird.h"
#include "actors/Stair.h"

#include <cmath>

namespace {

constexpr int kFat = 2;
// A fan's push ends once the bird rises faster than this many slow-fall speeds.
constexpr float kFanPushEnd = 8;

// The horizontal speed of a flying bird, before a spring or a carrying cloud takes over.
float airSpeed(const Bird* b, bool cool, bool flySpeedBonus) {
    // The order of the tests is the priority: a cool jump outranks a heavy drop, which outranks an
    // assault.
    if (cool) {
        return 1;
    }
    if (b->getHeavyDropSequnce() >= 2) {
        return 0;
    }
    if (b->getIsAssault()) {
        return b->getRunVX() * 3;
    }
    return flySpeedBonus ? b->getFlyVX() * (b->getFlySpeed() + 1) : b->getFlyVX();
}

// A colour cloud that turns at the edges carries the bird standing on it.
const Stair* carryingCloud(const Bird* b) {
    const Stair* s = b->getCurrentStair();
    return s && !b->getFlying() && s->isColorCloud() && s->getState() == STAIR_MOVE_TURN ? s : nullptr;
}

} // namespace

BirdMotion::Arc BirdMotion::move(Bird* b, float speedBoost, bool holdStill) const {
    // Read before `endRise` can change the bird, so the returned arc reflects the state in which
    // the frame began.
    const bool cool = b->isCoolJumping();
    float v = 0;
    if (!b->getFlying()) {
        v = holdStill ? 0 : b->getRunVX() * (b->getRunSpeed() + 1);
    } else {
        v = airSpeed(b, cool, rules_.flySpeedBonus);
        if (!b->getSpringDangerZone()) {
            // Rising slows down, falling speeds up.
            b->setFlyVY(b->getFlyVY() - b->getDirectionY() * b->getAY());
        }
        // FlyVY is a magnitude and DirectionY holds its sign, so running down to zero marks the
        // top. `endRise` zeroes the speed before y is computed, and the bird never steps by a
        // negative speed.
        if (b->getFlyVY() <= 0) {
            endRise(b);
        } else if (b->getFanThrough() && b->getFlyVY() > kFanPushEnd * b->getFlyVY1()) {
            flyOrDrop(b);
            b->setFanThrough(false);
        }
    }

    bool carried = false;
    // Tested after `endRise`, which clears the flag: the frame that ends a launch keeps its air
    // speed and returns Arc::Normal.
    if (b->getSpring()) {
        v = b->getFlyVX() * (b->getFlySpeed() + 1);
    } else if (const Stair* cloud = carryingCloud(b)) {
        // The bird moves exactly with the cloud under it.
        const float cloudStep =
            cloud->getSpeedShift() > 0 ? std::ldexp(1.0f, cloud->getSpeedShift() - 1) : cloud->getMoveVX();
        // Dividing by DirectionX cancels the multiplication in x below, so the cloud's direction
        // decides the way. Speed shifts 1, 2 and 3 give steps of 1, 2 and 4; a step of 2 to the
        // left under a right-facing bird makes v -2.
        v = cloudStep * float(cloud->getDirection()) / b->getDirectionX();
        carried = true;
    }

    const float x = b->getPositionX() + v * speedBoost * b->getDirectionX();
    const float y = b->getPositionY() + b->getFlyVY() * b->getDirectionY();
    // A zero speed is not stored, so PreFlyVy still holds the last real speed after a stop.
    if (b->getFlyVY() > 0) {
        b->setPreFlyVy(b->getFlyVY());
    }
    b->setPosition(keepInside(b, x, carried), wrap(y));
    if (cool) {
        return Arc::CoolJump;
    }
    return b->getSpring() ? Arc::Spring : Arc::Normal;
}

void BirdMotion::applyHold(Bird* b) {
    if (b->getHeavyDropSequnce() >= 1 || !b->getFlying() || b->getFanned() != 0 || b->getFanThrough()) {
        return;
    }
    const bool heavyAssault = b->getIsAssault() && b->getFatLevel() == kFat;
    if (!b->getHold()) {
        b->setAY(heavyAssault ? 0 : b->getAY0());
    } else if (b->getDirectionY() == -1) {
        if (b->getFatLevel() == kFat) {
            b->setAY(b->getAY0());
        } else {
            // With gravity off as well, the slow fall speed stays constant until the touch
            // changes.
            b->setFlyVY(b->getFlyVY1());
            b->setAY(0);
        }
    } else if (heavyAssault) {
        b->setAY(0);
    }
}

BirdMotion::Arc BirdMotion::step(Bird* b, float speedBoost) const {
    const Arc arc = move(b, speedBoost);
    if (arc == Arc::Normal) {
        applyHold(b);
    }
    return arc;
}

void BirdMotion::drift(Bird* b) const {
    const float half = b->getWidth() / 2;
    float x = b->getPositionX() + b->getFlyVX() * b->getFanX();
    if (x >= rules_.right - half) {
        x = rules_.right - half;
        b->setFanX(-b->getFanX());
    } else if (x <= rules_.left + half) {
        x = rules_.left + half;
        b->setFanX(-b->getFanX());
    }
    b->setPosition(x, b->getPositionY() + b->getFlyVY() * b->getFanY());
}

void BirdMotion::endRise(Bird* b) {
    const bool cool = b->isCoolJumping();
    b->setFlyVY(0);
    b->setDirectionY(-1);
    b->setAY(b->getAY0());
    if (cool) {
        flyOrDrop(b);
    }
    if (b->getSpring()) {
        flyOrDrop(b);
        b->setSpring(false);
    }
    if (b->getBurned()) {
        flyOrDrop(b);
        b->setBurned(false);
    }
    // A fan launch ends only from 3; 1 advances to 2 here, and 2 is left as it is.
    if (b->getFanned() == 1) {
        b->setFanned(2);
    } else if (b->getFanned() == 3) {
        flyOrDrop(b);
        b->setFanned(0);
    }
}

void BirdMotion::flyOrDrop(Bird* b) {
    if (b->getHold() && b->getFatLevel() != kFat) {
        b->fly(true);
    } else {
        b->drop(true);
    }
}

void BirdMotion::fallIntoAir(Bird* b) {
    b->setFlying(true);
    b->setDirectionY(-1);
    b->setSecJump(true);
    flyOrDrop(b);
}

float BirdMotion::keepInside(Bird* b, float x, bool carried) const {
    const float half = b->getWidth() / 2;
    if (x >= rules_.right - half) {
        // A carried bird is held at the wall without turning or a hit, because the cloud moves it
        // and not its own run.
        if (!carried) {
            b->setDirectionX(-1);
            b->faceLeft();
            b->hit();
        }
        return rules_.right - half;
    }
    if (x <= rules_.left + half) {
        if (!carried) {
            b->setDirectionX(1);
            b->faceRight();
            b->hit();
        }
        return rules_.left + half;
    }
    return x;
}

float BirdMotion::wrap(float y) const {
    if (rules_.wrapTop <= rules_.wrapBottom) {
        return y;
    }
    // The overshoot is dropped: with bounds 0 and 800, a y of 805 becomes 0, not 5.
    if (y > rules_.wrapTop) {
        return rules_.wrapBottom;
    }
    return y < rules_.wrapBottom ? rules_.wrapTop : y;
}
