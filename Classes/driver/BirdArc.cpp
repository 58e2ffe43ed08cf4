#include "driver/BirdArc.h"

#include "actors/Bird.h"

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
    vy -= dirY * ay;
    if (vy <= 0) {
        vy = 0;
        dirY = -1;
        ay = ay0;
    }
    x += vx * dirX;
    y += vy * dirY;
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
}

void BirdArc::stopRise() {
    vy = 0;
    dirY = -1;
}
