#include "scenes/stage/TrainingScene.h"

#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "data/StageDto.h"
#include "play/BirdMotion.h"

#include "engine/Log.h"

#include <algorithm>

namespace {
// A round bird crashing through a cloud keeps this share of its speed.
constexpr float kCrashSpeed = 0.2f;
} // namespace

// The player's step for one frame: its contacts (in every state of the bird, a cool jump too), then
// its motion and the camera rule of the motion's arc. Nothing of it runs while the world is frozen.
void TrainingScene::tick_bird() {
    if (frozen_ || (boss_ && (boss_->getStatus() == BOSS_LEAVE || boss_->getStatus() == BOSS_HURT))) {
        return;
    }
    Bird* b = bird_.get();
    b->unfreezee(false);
    landingSpeed_ = b->getFlyVY();
    checkBirdAndWeapons(b);
    checkBirdAndCoins(b);
    checkBirdAndWalls(b);
    checkBirdAndJellys(b);
    checkBirdAndBalloons(b);
    checkBirdAndStairs(b);
    if (playState_ == kOver || frozen_) {
        return;
    }

    if (b->getPaused()) {
        motion_.drift(b);
        camera_.catchUp(b->getPositionY(), true);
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
    const BirdMotion::Arc arc = motion_.move(b);
    const float y = b->getPositionY();
    switch (arc) {
    case BirdMotion::Arc::CoolJump:
        camera_.coolJumpCatchUp(y);
        return;
    case BirdMotion::Arc::Spring:
        camera_.catchUp(y, true);
        return;
    case BirdMotion::Arc::Normal:
        BirdMotion::applyHold(b);
        camera_.catchUp(y, true);
        return;
    }
}

// The stair test shared by every bird (play/StairContact), with stage play's consequences below.
void TrainingScene::checkBirdAndStairs(Bird* bird) {
    contact_.check(bird);
}

void TrainingScene::birdLand(Bird* bird) {
    contact_.land(bird);
}

void TrainingScene::birdMissLand(Bird* bird) {
    contact_.missLand(bird);
}

// A colour cloud that stands still is a rest floor: the clock stops until the next touch. Landing
// above the finish floor ends a floor-count stage. A round bird in a heavy drop crashes through a
// plain cloud.
void TrainingScene::birdLanded(Bird* bird, Stair* s) {
    if (!isPlayer(bird) || !s) {
        return;
    }
    if (s->isColorCloud() && s->getState() != STAIR_MOVE_TURN && dragonLanding(s)) {
        // With the dragon in play a rest cloud is no rest: the landing strikes it.
    } else if (s->isColorCloud()) {
        bird->stand();
        if (s->getState() != STAIR_MOVE_TURN) {
            playState_ = kResting;
        }
    }
    // A boss of no kind answers the player's landings: now and then it attacks where the bird is.
    if (hasBoss(BOSS_UNKNOWN) && getBossAwake() && getBoss()->getStatus() != BOSS_ATTACK &&
        MathUtil::shareMathUtil()->random01() < 0.5f) {
        getBoss()->attack(bird->getPosition(), int(3 * MathUtil::shareMathUtil()->random01() + 1));
    }
    if (stage_->getFinType() == FINISH_TYPE_FLOOR_COUNT && floors_.hasFinishHeight() &&
        bird->getPositionY() > floors_.getFinishHeight() - kFloorHeight) {
        bird->stand();
        gameOver(true);
        return;
    }
    if (bird->getFatLevel() == kRound && bird->getHeavyDropSequnce() >= 2 && s->getState() == STAIR_NORMAL &&
        !s->isColorCloud()) {
        s->fadeOut();
        BirdMotion::fallIntoAir(bird);
        bird->setCurrentStair(nullptr);
        bird->setFlyVY(landingSpeed_ * kCrashSpeed);
    }
}

// Magma burns the player: the fire shows on the bird; its one hit point gone, the bird dies.
void TrainingScene::magmaBurn(Bird* b) {
    ActorSceneHost* host = ActorSceneHost::get();
    if (eng::Node* fire = host->createEffect("fire", ActorSceneHost::EffectPlay::Once)) {
        fire->setPosition(b->getContentSize().width / 2, b->getContentSize().height / 4);
        b->addChild(fire, 2);
    }
    const int cost = b->getVampire() ? 2 : 1;
    b->setHp(std::max(0, b->getHp() - cost));
    if (b->getHp() == 0) {
        died_actions();
    } else {
        b->damaged();
    }
}

// A coin dug out of a stone counts as a star coin eaten.
void TrainingScene::minerReward(Bird*, Stair*) {
    eatenCoins_ += 1;
    if (ItemDto* star = stage_->getItemById("coin_type_star")) {
        star->setEatCount(star->getEatCount() + 1);
    }
}

void TrainingScene::engaged() {
    camera_.lock().engagePending = true;
}

// A visible coin within reach is eaten; its place never holds a coin again in this attempt. The
// stage's markers (the stage win, the game win) are not coins and are not counted.
void TrainingScene::checkBirdAndCoins(Bird* bird) {
    GlobalData* global = GlobalData::shareGlobalData();
    const bool player = isPlayer(bird);
    for (auto& held : coins_.snapshot()) {
        Coin* coin = held.get();
        if (!coin->isVisible() || !coin->getEatAble() || !coins_.contains(coin)) {
            continue;
        }
        if (MathUtil::distance(bird->getPosition(), coin->getPosition()) >
            (bird->getWidth() + coin->getWidth()) / 2) {
            continue;
        }
        if (coin->getCoinType() != STAGE_WIN && coin->getCoinType() != GAME_WIN) {
            ActorSceneHost::get()->playSound("material/sounds/eat.wav");
            global->addPoint(coin->getPX(), coin->getPY());
            if (player) {
                eatenCoins_ += 1;
            }
        }
        coin->collected(player);
        if (coin->getRevival() < 1) {
            coins_.remove(coin);
        }
    }
}

void TrainingScene::checkBirdAndWalls(Bird* bird) {
    hazards_.bounceOffWalls(bird, stairs_);
}

void TrainingScene::checkBirdAndJellys(Bird* bird) {
    hazards_.bounceOffJellies(bird);
}

void TrainingScene::tick_jelly() {
    if (!frozen_) {
        hazards_.tickJellies(stairs_, coins_, camera_, kDeathLine, hasBoss(BOSS_KABA));
    }
}

void TrainingScene::tick_fan(Bird* bird) {
    if (!frozen_) {
        hazards_.dropSideFansBelow(camera_, kDeathLine);
        hazards_.blow(bird);
    }
}

void TrainingScene::tick_walls() {
    if (!frozen_) {
        hazards_.dropWallsBelow(camera_, kDeathLine);
    }
}

void TrainingScene::tick_coin() {
    coins_.dropBelow(camera_, kDeathLine, [](Coin*) {});
}

// A boss's screen is passed: stones soften into clouds and the downward fans go.
void TrainingScene::stone_meltdown() {
    hazards_.meltStones(stairs_);
}
