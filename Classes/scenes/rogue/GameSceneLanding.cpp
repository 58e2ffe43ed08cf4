#include "scenes/rogue/GameScene.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/Bird.h"
#include "actors/Dropper.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"

#include "engine/Audio.h"

#include <algorithm>

namespace {
// A broken stone lets a health pack fall with this chance, while it has any to give.
constexpr float kHeartChance = 0.1f;
} // namespace

// The stair test shared by every bird (play/StairContact), with rogue play's consequences below.
void GameScene::checkBirdAndStairs(Bird* bird) {
    contact_.check(bird);
}

void GameScene::birdLand(Bird* bird) {
    contact_.land(bird);
}

void GameScene::birdMissLand(Bird* bird) {
    contact_.missLand(bird);
}

Stair* GameScene::checkSideOfStair(Stair* stair, int direction) {
    return stairs_.sideOf(stair, direction);
}

// The first landing of the run opens the climb; a colour cloud that stands still stops the run
// until the next touch.
void GameScene::birdLanded(Bird* bird, Stair* s) {
    if (!isPlayer(bird)) {
        return;
    }
    if (landPhase_ == 0) {
        landPhase_ = 1;
        generationOpen_ = true;
        if (returnButton_) {
            returnButton_->setVisible(true);
        }
        if (GlobalData::shareGlobalData()->getIsBgm()) {
            eng::Audio::get()->playBackgroundMusic("material/sounds/normalStage1.mp3", true);
        }
    }
    if (s && s->isColorCloud()) {
        bird->stand();
        if (s->getState() != STAIR_MOVE_TURN) {
            playState_ = kReady;
        }
    }
}

void GameScene::magmaBurn(Bird* b) {
    magmaHits_ += 1;
    playSound("material/sounds/magma.wav");
    if (RoleAnimationLayer* burn = b->getBurnEffect()) {
        burn->setVisible(true);
    }
    const int cost = b->getVampire() ? 2 : 1;
    b->setHp(std::max(0, b->getHp() - cost));
    updateHpBox();
    if (b->getHp() == 0) {
        died_actions();
    } else {
        b->damaged();
    }
}

void GameScene::minerReward(Bird*, Stair*) {
    coinCount_ += 1;
    coinsEarned_ += 1;
    playSound("material/sounds/eat.wav");
}

void GameScene::stoneBroken(Bird*, Stair* s) {
    offerInstruction("info_break_stone_1");
    if (!s->getMagma() && s->getHPs() > 0) {
        if (random() < kHeartChance) {
            // It falls, heals and leaves with the other droppers.
            Dropper* dropper = Dropper::create();
            dropper->setPosition(s->getPosition());
            hazards_.add(dropper);
            dropper->showup();
            s->setHPs(s->getHPs() - 1);
        }
    }
    stonesBroken_ += 1;
}
