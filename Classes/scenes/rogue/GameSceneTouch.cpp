#include "scenes/rogue/GameScene.h"

#include "actors/Bird.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"
#include "play/WorldZoom.h"

#include "engine/Action.h"

bool GameScene::ccTouchBegan(eng::Touch*) {
    if (zooming_) {
        return false;
    }
    if (endingRoll_) {
        // Ending the roll belongs to the end-of-run code.
        return true;
    }
    if (camera_.lock().locked) {
        camera_.lock().touchUpPending = false;
        return true;
    }
    if (playState_ == kReady) {
        start();
    } else if (playState_ == kOver) {
        return false;
    }
    if (bubbleRescue_) {
        if (!bubbleTouchable_) {
            return true;
        }
        endBubbleRescue();
    }
    bird_->touchBegan();
    return true;
}

void GameScene::ccTouchMoved(eng::Touch*) {
    if (playState_ == kOver) {
        bird_->touchEnd();
    }
}

void GameScene::ccTouchEnded(eng::Touch*) {
    if (camera_.lock().locked) {
        camera_.lock().touchUpPending = true;
        return;
    }
    bird_->touchEnd();
}

void GameScene::releaseScreenLock() {
    PlayCamera::Lock& lock = camera_.lock();
    lock.locked = false;
    if (lock.touchUpPending) {
        lock.touchUpPending = false;
        bird_->touchEnd();
    }
    kill_all_npcbird();
}

void GameScene::start() {
    if (Stair* s = bird_->getCurrentStair()) {
        for (auto& other : stairs_) {
            if (other->getLevel() == s->getLevel()) {
                other->setColorCloud(false);
            }
        }
        s->setColorCloud(false);
    }
    bird_->setLastStair(nullptr);
    playState_ = kRunning;
    abilityStepMs_ = millisecondNow();
    segmentStartMs_ = millisecondNow();
}

// After a survived fall the bird floats back up in a bubble, swaying from side to side; a touch
// after the first second, or the end of the ride, pops it.
void GameScene::finalAnswer() {
    if (bubbleRescue_) {
        return;
    }
    bubbleRescue_ = true;
    unscheduleTick();
    Bird* b = bird_.get();
    b->stopSoundEffects();
    b->setFlying(false);
    b->setSpring(false);
    b->setSecJump(false);
    b->setTriJump(false);
    b->setFlyVY(b->getFlyVY0());
    b->drop(false);
    if (eng::Sprite* bubble = b->getBubble()) {
        bubble->setVisible(true);
    }
    const float centre = GlobalData::gameWidth() / 2;
    const float left = b->getWidth() / 2;
    const float right = GlobalData::gameWidth() - b->getWidth() / 2;
    b->setPositionX(centre);
    bubbleTouchable_ = false;

    // One screen height over the six seconds, shared out over the sways (one action moves the bird,
    // so that the rise and the sway do not overwrite each other).
    const float rise = GlobalData::screenHeight() / 6.0f;
    b->runAction(eng::Sequence::create({
        eng::CallFunc::create([b] { b->faceLeft(); }),
        eng::MoveBy::create(1.0f, {left - centre, rise}),
        eng::CallFunc::create([this, b] {
            bubbleTouchable_ = true;
            offerInstruction("info_bubble_rise_1");
            b->faceRight();
        }),
        eng::MoveBy::create(2.0f, {right - left, 2 * rise}),
        eng::CallFunc::create([b] { b->faceLeft(); }),
        eng::MoveBy::create(2.0f, {left - right, 2 * rise}),
        eng::CallFunc::create([b] { b->faceRight(); }),
        eng::MoveBy::create(1.0f, {centre - left, rise}),
        eng::CallFunc::create([this] {
            if (bubbleRescue_) {
                endBubbleRescue();
                bird_->touchBegan();
            }
        }),
    }));
}

void GameScene::endBubbleRescue() {
    bubbleRescue_ = false;
    if (eng::Sprite* bubble = bird_->getBubble()) {
        bubble->setVisible(false);
    }
    bird_->stopAllActions();
    scheduleTick();
}

// A bird that grows fatter gets a short close-up (play/WorldZoom).
void GameScene::zoom_actions() {
    zooming_ = true;
    unscheduleTick();
    WorldZoom::closeUp(worldLayer_, bird_->getPosition(), [this] { zoomFinished(); });
}

void GameScene::zoomFinished() {
    scheduleTick();
    zooming_ = false;
}
