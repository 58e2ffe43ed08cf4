#include "scenes/stage/TrainingScene.h"

#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"
#include "data/ScreenLockDto.h"
#include "data/StageDto.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kPulseAt = 5;
constexpr int kAbilityStepMs = 100;
constexpr float kBlackHoleReach = 320;
constexpr float kBlackHolePull = 800;
constexpr float kFreezeReach = 200;

std::string threeDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

} // namespace

// One frame of play. While the bird rests (or the attempt is over) only the head-up display is
// refreshed; while the screen is locked only the camera and the stairs move; otherwise the clock
// runs, the world moves, the birds move, and the failure and finish tests come last, before the
// coins leave and the drawing order is sorted.
void TrainingScene::tick(float) {
    updateDisplayInfo();
    if (playState_ == kResting || playState_ == kOver || !stage_) {
        return;
    }
    dragonLeaveCheck();
    if (hasBoss(BOSS_MONKEY_PROTOTYPE_1) && boss_->getStatus() == BOSS_DIE && lockIndex_ == 0) {
        lockIndex_ = 1;
    }
    closeScreenLock();
    if (camera_.lock().locked) {
        tick_layer();
        tick_stair();
        return;
    }
    clockStep();

    tick_boss();
    tick_layer();
    tick_stair();
    tick_jelly();
    tick_balloon();
    tick_fan(bird_.get());
    tick_walls();
    tick_bird();
    npcStep();
    abilityStep();
    npcMeetings();
    tick_weapons();
    failureAndFinish();

    tick_coin();
    onSort();
    refreshTargetBars();
    if (playState_ == kOver) {
        bird_->touchEnd();
    }
}

// The next screen lock closes once an engaging pattern has begun and the bird stands above its floor.
void TrainingScene::closeScreenLock() {
    const auto& locks = stage_->getScreenLocks();
    PlayCamera::Lock& lock = camera_.lock();
    if (locks.empty() || lockIndex_ >= int(locks.size()) || lock.locked || !lock.engagePending) {
        return;
    }
    const float floor = float(locks[size_t(lockIndex_)]->getLockFloor()) * kFloorHeight;
    if (bird_->getPositionY() <= floor + bird_->getHeight() / 2) {
        return;
    }
    camera_.setCameraY(std::ceil(floor + camera_.getCameraBase()));
    lock.locked = true;
    lock.engagePending = false;
    eng::log("TrainingScene: screen lock %d closed at floor %d", lockIndex_,
             locks[size_t(lockIndex_)]->getLockFloor());
}

// The held screen lets go: a touch that ended meanwhile reaches the bird, and the bird moves on.
void TrainingScene::releaseHold() {
    PlayCamera::Lock& lock = camera_.lock();
    if (!lock.locked) {
        return;
    }
    lock.locked = false;
    if (lock.touchUpPending) {
        lock.touchUpPending = false;
        bird_->touchEnd();
    }
    bird_->resumeSchedulerAndActions();
}

bool TrainingScene::passScreenLock() {
    const auto& locks = stage_->getScreenLocks();
    if (lockIndex_ >= int(locks.size())) {
        return false;
    }
    const ScreenLockDto* lock = locks[size_t(lockIndex_)].get();
    if (std::fabs(camera_.getScrollOffset()) < kFloorHeight * float(lock->getLockFloor() - 1)) {
        return false;
    }
    switch (lock->getUnlockType()) {
    case 0:
        if (maxFloor_ < lock->getUnlockValue()) {
            if (lockIndex_ > 0) {
                releaseHold();
            }
            return true;
        }
        ++lockIndex_;
        return false;
    case 1:
        return holdForBoss();
    default:
        ++lockIndex_;
        stone_meltdown();
        return false;
    }
}

// The camera: the world follows only a camera that the bird or a screen lock has raised.
void TrainingScene::tick_layer() {
    if (frozen_) {
        return;
    }
    if (passScreenLock()) {
        return;
    }
    // The dragon's chase climbs at its phase's pace whatever the bird does.
    const float chase = dragonChaseStep();
    float step = chase > 0 ? chase : camera_.easeStep();
    if (step <= 0) {
        return;
    }
    if (camera_.lock().locked) {
        step = std::ceil(step / 2);
    }
    step *= bossScrollFactor_;
    camera_.scrollBy(step);
    if (hasBoss(BOSS_DRAGON) && (boss_->getStatus() == BOSS_ENGAGED || boss_->getStatus() == BOSS_ATTACK)) {
        boss_->setPositionY(boss_->getPositionY() + step);
    }
    tick_bg();
}

void TrainingScene::tick_bg() {
    backdrop_.recycle();
}

void TrainingScene::tick_stair() {
    if (!frozen_) {
        floors_.tick(camera_, kDeathLine, lockIndex_);
    }
}

void TrainingScene::clockStep() {
    if (clock_.tick()) {
        GlobalData::shareGlobalData()->setLeftSecond(clock_.getLeftSecond());
    }
}

// Every 100 ms: the black hole pulls plain coins in, the freezing aura freezes rivals nearby.
void TrainingScene::abilityStep() {
    const int now = ActorSceneHost::get()->millisecondNow();
    if (now - abilityStepMs_ <= kAbilityStepMs) {
        return;
    }
    abilityStepMs_ = now;
    const eng::Vec2 at = bird_->getPosition();
    if (bird_->getBlackHole()) {
        for (auto& coin : coins_.snapshot()) {
            const eng::Vec2 p = coin->getPosition();
            const float d = std::hypot(p.x - at.x, p.y - at.y);
            if (coin->getCoinType() != DROP || d > kBlackHoleReach) {
                continue;
            }
            if (Stair* stair = coin->getSStair()) {
                if (stair->getCCoin() == coin.get()) {
                    stair->setCCoin(nullptr);
                }
                coin->setSStair(nullptr);
            }
            if (coin->getEatAble()) {
                coin->stopAllActions();
                coin->runAction(eng::MoveBy::create(d / kBlackHolePull, {at.x - p.x, at.y - p.y}));
            }
        }
    }
    if (bird_->getYukihime()) {
        for (size_t s = 0; s < npcs_.size(); ++s) {
            Bird* npc = npcs_.bird(s);
            if (npcs_.isActive(s) &&
                std::hypot(npc->getPositionX() - at.x, npc->getPositionY() - at.y) <= kFreezeReach) {
                npc->freezee();
            }
        }
    }
}

// The fall comes first: a bird below the screen has lost, whatever else this frame holds.
void TrainingScene::failureAndFinish() {
    GlobalData* global = GlobalData::shareGlobalData();
    if (camera_.screenY(bird_->getPositionY()) < kDeathLine) {
        gameOver(false);
        if (global->getIsSound()) {
            eng::Audio::get()->playEffect("material/sounds/die.wav", false);
        }
    } else {
        bool won = false;
        switch (stage_->getFinType()) {
        case FINISH_TYPE_NPC_COUNT:
            won = float(stage_->getBossKillCountById(stage_->getFinTargetId())) >= stage_->getFinLine();
            break;
        case FINISH_TYPE_ITEM_COUNT:
            if (ItemDto* item = stage_->getItemById(stage_->getFinTargetId())) {
                won = item->getEatCount() >= int(std::floor(stage_->getFinLine()));
            }
            break;
        case FINISH_TYPE_TIME_COUNT:
            won = int(stage_->getTimeLimit() - float(clock_.getLeftSecond())) >=
                  int(std::floor(stage_->getFinLine()));
            break;
        default:
            // A floor count is finished by landing.
            break;
        }
        if (won) {
            gameOver(true);
        }
    }
    if (clock_.getLeftSecond() == 0 && playState_ != kOver) {
        gameOver(false);
    }
}

// How the bird ended the attempt: in a cool jump, in a spring's launch, slim or round.
void TrainingScene::recordClearFlags() {
    GlobalData* global = GlobalData::shareGlobalData();
    if (bird_->isCoolJumping()) {
        global->setClearUltraJump(true);
    } else if (bird_->getSpring()) {
        global->setClearSpringJump(true);
    }
    if (bird_->getFatLevel() == 1) {
        global->setClearSlim(true);
    } else if (bird_->getFatLevel() == 2) {
        global->setClearSlim(false);
    }
}

void TrainingScene::refreshTargetBars() {
    if (!stage_) {
        return;
    }
    const auto& targets = stage_->getTargets();
    for (size_t k = 0; k < 3 && k < targets.size(); ++k) {
        targetInfo(targets[k].get(), kFirstBarTag + int(k));
    }
}

void TrainingScene::updateDisplayInfo() {
    if (bird_) {
        const int floor = int(std::floor(bird_->getPositionY() / kFloorHeight));
        if (floor > maxFloor_) {
            maxFloor_ = floor;
            GlobalData::shareGlobalData()->setMaxBirdLevel(floor);
        }
    }
    const int left = clock_.getLeftSecond();
    if (countdownBox_) {
        setBoxText(countdownBox_, left < 1 ? "000" : threeDigits(left));
        if (left == kPulseAt && pulsedAt_ != left) {
            pulsedAt_ = left;
            countdownBox_->runAction(eng::Repeat::create(
                eng::Sequence::create({eng::ScaleTo::create(0.25f, 1.2f), eng::ScaleTo::create(0.25f, 1.0f)}),
                10));
        }
    }
    if (goldBox_) {
        setBoxText(goldBox_, threeDigits(eatenCoins_));
    }
}

// Depth (play/DepthSort): the lower an object stands, the nearer it is drawn.
void TrainingScene::onSort() {
    depth_.sort();
}

void TrainingScene::pause() {
    if (playState_ != kResting && playState_ != kOver && retryButton_ && retryButton_->isVisible()) {
        pause_btn_callback();
    }
}
