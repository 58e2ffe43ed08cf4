/*
 * Advances the run one frame at a time: tick picks the steps from playState_ and the camera lock,
 * and the helpers after it do single steps on the scene's shared state. After the run has ended,
 * only the revive countdown and the pending results are served. In play, lockArrival comes first
 * because the lock it may set cuts that same frame short. The fall test can end the run through
 * gameOver, which changes the playState_ that the next frame reads.
 */
#include "scenes/rogue/GameScene.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/Bird.h"
#include "actors/BirdAgent.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"

#include "engine/LabelBMFont.h"
#include "engine/Log.h"

#include <cmath>

// One frame of play. The order of the steps matters: the camera moves before the stairs are laid,
// the bird moves after every hazard has, and the fall test reads the camera of this frame.
void GameScene::tick(float dt) {
    // The countdown lives here, so tick must be scheduled during the offer; die_hard schedules it
    // again before it calls gameOver.
    if (playState_ == kReviveOffer || playState_ == kOver) {
        if (reviveSeconds_ > 0) {
            showReviveCount();
            // Subtracted after the label is set, so the first frame shows the full 8; below half a
            // second the label reads 0.
            reviveSeconds_ -= dt;
            if (reviveSeconds_ <= 0) {
                reviveSeconds_ = 0;
                kariGameOver();
                return;
            }
        }
        if (resultsPending_) {
            // Cleared before the call so that one request opens the results once.
            resultsPending_ = false;
            realGameOver();
        }
        if (immediateResults_) {
            immediateResults_ = false;
            realGameOver();
        }
        return;
    }
    if (adCoinPending_) {
        revealGoods();
    }
    updateDisplayInfo();

    if (playState_ == kReady) {
        if (introDone_) {
            tick_bird();
            tick_stair();
            onSort();
        }
        return;
    }

    lockArrival();
    if (camera_.lock().locked) {
        tick_layer();
        tick_stair();
        return;
    }
    releaseLines();
    speedBoostClock();

    tick_bullets();
    tick_boss();
    tick_layer();
    tick_stair();
    tick_jelly();
    tick_fan(bird_.get());
    tick_walls();
    tick_drop();
    tick_bird();

    for (size_t i = 0; i < npcs_.friendCount(); ++i) {
        if (npcs_.friendBird(i)->getNpcActived()) {
            tick_friendbird(npcs_.friendBird(i));
        }
    }
    for (size_t slot = 0; slot < npcs_.size(); ++slot) {
        Bird* npc = npcs_.bird(slot);
        // A bird frozen in a bubble counts its freeze down.
        if (npc->getPaused()) {
            npc->unfreezee(false);
        }
        if (npc->getNpcActived()) {
            checkBirdHitBird(bird_.get(), npc);
            // Activity is asked again below, since the hit test or this step may have ended the
            // bird's part in the frame.
            tick_npcbird(npc);
            // The monster that never moves (bird 100300) has no use for its agent.
            if (npc->getNpcActived() && npc->getHp() > 0 && npc->getBid() != 100300) {
                if (BirdAgent* agent = npcs_.agent(slot)) {
                    agent->tick(random());
                }
                tick_fan(npc);
            }
        }
    }
    abilityStep();
    for (size_t i = 0; i < npcs_.size(); ++i) {
        // Starting at i + 1 tests a pair once: three birds give 0-1, 0-2 and 1-2.
        for (size_t j = i + 1; j < npcs_.size(); ++j) {
            if (npcs_.isActive(i) && npcs_.isActive(j)) {
                checkBirdHitBird(npcs_.bird(i), npcs_.bird(j));
            }
        }
    }
    tick_weapons();
    fallTest();
    tick_coin();
    onSort();
    // Reached when the fall test ends the run with no revive left; an open offer leaves
    // kReviveOffer instead.
    if (playState_ == kOver) {
        bird_->touchEnd();
    }
}

// With a line at 1000 and a bird 60 high, nothing happens until the bird is above 1060. A pending
// engagement goes before the shop, and clearing engagePending or moving shopLock_ to 2 keeps
// either from firing twice.
void GameScene::lockArrival() {
    PlayCamera::Lock& lock = camera_.lock();
    if (lock.locked || bird_->getPositionY() <= lock.lineY + bird_->getHeight()) {
        return;
    }
    if (lock.engagePending) {
        camera_.aimAtLine(lock.lineY);
        lock.locked = true;
        lock.engagePending = false;
        if (boss_) {
            // Its warning shows again at the engagement.
            boss_->setCaution(false);
        }
        bird_->pauseSchedulerAndActions();
        turnBackground(true);
    } else if (shopLock_ == 1) {
        camera_.aimAtLine(lock.lineY);
        lock.locked = true;
        shopLock_ = 2;
        bird_->pauseSchedulerAndActions();
    }
}

// A line of zero or less means none is set, so writing -1 after the release disarms it.
void GameScene::releaseLines() {
    const float half = bird_->getHeight() / 2;
    const float forced = stairs_.getForceReleaseLine();
    if (forced > 0 && bird_->getPositionY() - forced > half) {
        eng::log("releaseStairs() actived by force_release_line.");
        releaseStairs(forced);
        stairs_.setForceReleaseLine(-1);
    }
    const float line = stairs_.getReleaseLine();
    if (line > 0 && bird_->getPositionY() - line > half) {
        eng::log("releaseStairs() actived by release_line.");
        releaseStairs(-1);
        stairs_.setReleaseLine(-1);
    }
}

// A boost second is 60 calls, not measured time, and stands still while the camera is locked. The
// counter also runs without a boost, so a boost of 3 lasts 121 to 180 calls.
void GameScene::speedBoostClock() {
    frameCounter_ -= 1;
    if (frameCounter_ > 0) {
        return;
    }
    frameCounter_ = 60;
    if (speedBoost_ > 1) {
        speedBoostSeconds_ -= 1;
        if (speedBoostSeconds_ <= 0) {
            speedBoost_ = 1;
            speedBoostSeconds_ = 0;
        }
    }
}

void GameScene::abilityStep() {
    int now = millisecondNow();
    if (now - abilityStepMs_ <= 100) {
        return;
    }
    // Pulling coins in comes with the coin code.
    freezeNearbyNpcs();
    abilityStepMs_ = now;
}

// Between the two heights neither monkey call is made, which keeps it from flickering at one
// limit.
void GameScene::fallTest() {
    const float s = camera_.screenY(bird_->getPositionY());
    if (s < 3 * kFloorHeight + kDeathLine) {
        monkeyShowIn();
    } else if (s >= GlobalData::screenHeight() / 2) {
        monkeyShowOut();
    }
    if (s >= kDeathLine) {
        return;
    }
    monkeyShowOut();
    const int cost = bird_->getVampire() ? 2 : 1;
    // A cost equal to the hearts left ends the run: at cost 2, a bird with 2 hearts is out and one
    // with 3 keeps 1.
    if (bird_->getHp() <= cost) {
        bird_->setHp(0);
        gameOver(false);
    } else {
        bird_->setHp(bird_->getHp() - cost);
        finalAnswer();
    }
    updateHpBox();
}

// Depth (play/DepthSort): the lower an object stands, the nearer it is drawn.
void GameScene::onSort() {
    depth_.sort();
}

// Started at 1000, paused at 6000 and resumed at 9000, the run has 5000 ms played; the gap is not
// counted.
void GameScene::pause() {
    pausedToggle_ = !pausedToggle_;
    if (pausedToggle_) {
        playedMs_ += millisecondNow() - segmentStartMs_;
    } else {
        segmentStartMs_ = millisecondNow();
    }
}

void GameScene::story010_end_loop() {
    if (auto* effect = dynamic_cast<RoleAnimationLayer*>(avatarEffect_.get())) {
        effect->run(23);
    }
}
