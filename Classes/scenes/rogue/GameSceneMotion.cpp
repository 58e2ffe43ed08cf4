#include "scenes/rogue/GameScene.h"

#include "actors/Bird.h"
#include "core/GlobalData.h"

// The player's step for one frame: its contacts, then its motion, the shop's arrival line and the
// camera rule of the motion's arc.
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

    if (b->getPaused()) {
        motion_.drift(b);
        if (!bossAreaActive_ && landPhase_ >= 2) {
            camera_.catchUp(b->getPositionY(), false);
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

    // A bird stopped by a colour cloud waits there for the touch that starts the run again.
    const bool waiting = playState_ == kReady && b->isDisplayStanding();
    const BirdMotion::Arc arc = motion_.move(b, speedBoost_, waiting);
    const float y = b->getPositionY();
    if (GlobalData::shareGlobalData()->getInShop() && !shopArrived_ &&
        y > camera_.lock().lineY + b->getHeight()) {
        // Entering the shop itself belongs to the rogue item draw; the scene tick settles the lock.
        shopArrived_ = true;
        shopLock_ = 1;
        return;
    }
    switch (arc) {
    case BirdMotion::Arc::CoolJump:
        if (!bossAreaActive_) {
            camera_.coolJumpCatchUp(y);
        }
        return;
    case BirdMotion::Arc::Spring:
        if (!bossAreaActive_) {
            camera_.catchUp(y, true);
        }
        return;
    case BirdMotion::Arc::Normal:
        BirdMotion::applyHold(b);
        if (!bossAreaActive_ && landPhase_ >= 2) {
            camera_.catchUp(y, true);
        }
        return;
    }
}
