#include "scenes/rogue/GameScene.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Dropper.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr float kLeftBound = 0;
} // namespace

// The player's motion for one frame: the bird keeps its speeds, the scene moves it.
void GameScene::tick_bird() {
    if (zooming_) {
        return;
    }
    Bird* b = bird_.get();
    checkBirdAndCoins(b);
    if (!b->isCoolJumping()) {
        checkBirdAndWeapons(b);
        checkBirdAndWalls(b);
        checkBirdAndJellys(b);
        checkBirdAndStairs(b);
        if (b->getHp() < b->getMaxHp()) {
            checkBirdAndDrops(b);
        }
    }

    const float rightBound = GlobalData::gameWidth();
    const float halfW = b->getWidth() / 2;
    if (b->getPaused()) {
        // Frozen in a bubble, the bird drifts and bounces off the side walls.
        float x = b->getPositionX() + b->getFlyVX() * b->getFanX();
        if (x >= rightBound - halfW) {
            x = rightBound - halfW;
            b->setFanX(-b->getFanX());
        } else if (x <= kLeftBound + halfW) {
            x = kLeftBound + halfW;
            b->setFanX(-b->getFanX());
        }
        b->setPosition(x, b->getPositionY() + b->getFlyVY() * b->getFanY());
        if (!bossAreaActive_ && landPhase_ >= 2) {
            catchUp(false);
        }
        return;
    }
    if (b->getFreeze() && !b->getBirdCannonFire()) {
        return;
    }
    const int fatBefore = b->getFatLevel();
    b->tick();
    if (b->getFatLevel() > fatBefore) {
        zoom_actions();
        return;
    }

    const bool cool = b->isCoolJumping();
    float v = 0;
    if (!b->getFlying()) {
        // A bird stopped by a colour cloud waits there for the touch that starts the run again.
        const bool waiting = playState_ == kReady && b->isDisplayStanding();
        v = waiting ? 0 : b->getRunVX() * (b->getRunSpeed() + 1);
    } else {
        if (cool) {
            v = 1;
        } else if (b->getHeavyDropSequnce() >= 2) {
            v = 0;
        } else if (b->getIsAssault()) {
            v = b->getRunVX() * 3;
        } else {
            v = b->getFlyVX() * (b->getFlySpeed() + 1);
        }
        if (!b->getSpringDangerZone()) {
            b->setFlyVY(b->getFlyVY() - b->getDirectionY() * b->getAY());
        }
        if (b->getFlyVY() <= 0) {
            // The top of the jump.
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
            if (b->getFanned() == 1) {
                b->setFanned(2);
            } else if (b->getFanned() == 3) {
                flyOrDrop(b);
                b->setFanned(0);
            }
        } else if (b->getFanThrough() && b->getFlyVY() > 8 * b->getFlyVY1()) {
            flyOrDrop(b);
            b->setFanThrough(false);
        }
    }

    bool carried = false;
    if (b->getSpring()) {
        v = b->getFlyVX() * (b->getFlySpeed() + 1);
    } else if (Stair* s = b->getCurrentStair();
               s && !b->getFlying() && s->isColorCloud() && s->getState() == STAIR_MOVE_TURN) {
        // Moves exactly with the cloud under it.
        const float cloudStep =
            s->getSpeedShift() > 0 ? std::ldexp(1.0f, s->getSpeedShift() - 1) : s->getMoveVX();
        v = cloudStep * float(s->getDirection()) / b->getDirectionX();
        carried = true;
    }

    float x = b->getPositionX() + v * speedBoost_ * b->getDirectionX();
    const float y = b->getPositionY() + b->getFlyVY() * b->getDirectionY();
    if (b->getFlyVY() > 0) {
        b->setPreFlyVy(b->getFlyVY());
    }
    if (x >= rightBound - halfW) {
        x = rightBound - halfW;
        if (!carried) {
            b->setDirectionX(-1);
            b->faceLeft();
            b->hit();
        }
    } else if (x <= kLeftBound + halfW) {
        x = kLeftBound + halfW;
        if (!carried) {
            b->setDirectionX(1);
            b->faceRight();
            b->hit();
        }
    }
    b->setPosition(x, y);

    if (GlobalData::shareGlobalData()->getInShop()) {
        if (!shopArrived_ && y > lockY_ + b->getHeight()) {
            // Entering the shop itself belongs to the rogue item draw; the scene tick settles the lock.
            shopArrived_ = true;
            shopLock_ = 1;
            return;
        }
    }

    if (cool) {
        if (!bossAreaActive_ && y > cameraY_) {
            cameraY_ = std::min(cameraY_ + 80, worldTop_);
        }
        return;
    }
    if (b->getSpring()) {
        if (!bossAreaActive_) {
            catchUp(true);
        }
        return;
    }
    if (b->getHeavyDropSequnce() < 1 && b->getFlying() && b->getFanned() == 0 && !b->getFanThrough()) {
        const bool heavyAssault = b->getIsAssault() && b->getFatLevel() == 2;
        if (!b->getHold()) {
            b->setAY(heavyAssault ? 0 : b->getAY0());
        } else if (b->getDirectionY() == -1) {
            if (b->getFatLevel() == 2) {
                b->setAY(b->getAY0());
            } else {
                // Holding while falling glides.
                b->setFlyVY(b->getFlyVY1());
                b->setAY(0);
            }
        } else if (heavyAssault) {
            b->setAY(0);
        }
    }
    if (!bossAreaActive_ && landPhase_ >= 2) {
        catchUp(true);
    }
}
