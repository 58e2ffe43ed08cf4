#include "scenes/stage/TrainingScene.h"

#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/Stair.h"
#include "core/CutinScene.h"
#include "core/GlobalData.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"
#include "data/StageDto.h"
#include "play/WorldZoom.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Touch.h"

#include <cstdint>

namespace {

constexpr uint8_t kDimmedButtons = 100;
constexpr float kDeathThrowSeconds = 1.0f;
constexpr float kDeathThrowRise = 400;

void tap() {
    ActorSceneHost::get()->playSound("material/sounds/tap.wav");
}

} // namespace

bool TrainingScene::ccTouchBegan(eng::Touch* touch) {
    if (frozen_) {
        return false;
    }
    if (camera_.lock().locked) {
        camera_.lock().touchUpPending = false;
        return true;
    }
    if (playState_ == kResting) {
        start();
        return true;
    }
    if (playState_ == kOver) {
        return false;
    }
    if (!changeShape(touch)) {
        bird_->touchBegan();
    }
    return true;
}

void TrainingScene::ccTouchMoved(eng::Touch*) {
    if (playState_ == kOver) {
        bird_->touchEnd();
    }
}

void TrainingScene::ccTouchEnded(eng::Touch*) {
    if (camera_.lock().locked) {
        camera_.lock().touchUpPending = true;
        return;
    }
    bird_->touchEnd();
}

// In a stage played by "BOTH" the left half of the screen makes the bird round and the right half
// slim; a touch on the side of the shape the bird already has is a jump.
bool TrainingScene::changeShape(eng::Touch* touch) {
    if (!stage_ || stage_->getDefaultPlayer() != kBoth || !touch) {
        return false;
    }
    const float x = worldLayer_->convertToNodeSpace(touch->getLocation()).x;
    const bool left = x <= GlobalData::gameWidth() / 2;
    if (left && bird_->getFatLevel() != kRound) {
        bird_->goFat();
    } else if (!left && bird_->getFatLevel() != kSlim) {
        bird_->goSlim();
    } else {
        return false;
    }
    zoom_actions();
    return true;
}

// Leaving the rest: the clock box takes its place above the coins (the first time), the colour
// clouds of the bird's floor become plain clouds (a rest floor is used once), and the bird runs on.
void TrainingScene::start() {
    if (!started_) {
        started_ = true;
        const eng::Vec2 place{leftMargin_ + 50, GlobalData::screenHeight() + 40 - 135};
        countdownBox_->runAction(
            eng::Spawn::create({eng::MoveTo::create(0.5f, place), eng::ScaleTo::create(0.5f, 1.0f)}));
    }
    bird_->run();
    if (Stair* s = bird_->getCurrentStair()) {
        for (auto& other : stairs_) {
            if (other->getLevel() == s->getLevel()) {
                other->setColorCloud(false);
            }
        }
    }
    bird_->setLastStair(nullptr);
    playState_ = kRunning;
    retryButton_->setOpacity(kDimmedButtons);
    listButton_->setOpacity(kDimmedButtons);
    abilityStepMs_ = ActorSceneHost::get()->millisecondNow();
}

// A change of shape gets a close-up (play/WorldZoom); the world holds still meanwhile.
void TrainingScene::zoom_actions() {
    frozen_ = true;
    unscheduleTick();
    WorldZoom::closeUp(worldLayer_, bird_->getPosition(), [this] {
        scheduleTick();
        frozen_ = false;
    });
}

// The retry button gives the attempt up: back to the card of the stage.
void TrainingScene::pause_btn_callback() {
    if (leaving_ || playState_ == kOver) {
        return;
    }
    tap();
    clock_.setLeftSecond(-1);
    gameOver(false);
}

// The list button (and the result overlay's): back to the stage map.
void TrainingScene::retry_callback() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    tap();
    if (isTouchEnabled()) {
        bird_->stopSoundEffects();
        eng::Audio::get()->stopBackgroundMusic();
        unscheduleTick();
        setTouchEnabled(false);
    }
    bird_->destroyAnimations();
    {
        SavedKeys::Group group;
        SavedKeys::setDiePositionX(0);
        SavedKeys::setDiePositionY(0);
        SavedKeys::setDieScreenLockId(0);
        SavedKeys::setDieHighY(0);
        SavedKeys::setDieCount(0);
    }
    eng::Audio::get()->stopBackgroundMusic();
    CutinScene::changeScene(NextSceneCode::kChoose);
}

void TrainingScene::resume_btn_callback() {
    if (leaving_ || playState_ == kOver) {
        return;
    }
    retryButton_->setVisible(true);
    listButton_->setVisible(true);
    eng::Audio::get()->resumeBackgroundMusic();
    eng::Audio::get()->resumeAllEffects();
    for (eng::Layer* layer : {backgroundLayer_.get(), backLayer_.get(), worldLayer_.get(), hudLayer_.get()}) {
        layer->resumeSchedulerAndActions();
    }
    scheduleTick();
    setTouchEnabled(true);
}

// A story over the play has ended: at the start the play begins, at the end the results show.
void TrainingScene::oped_skip_callback() {
    if (leaving_) {
        return;
    }
    if (playState_ == kResting) {
        initBoss();
        onSort();
        scheduleTick();
        setTouchEnabled(true);
        playMusic();
    } else if (playState_ == kOver) {
        if (GlobalData::shareGlobalData()->getIsBgm()) {
            eng::Audio::get()->playBackgroundMusic("material/sounds/stageWin.mp3", false);
        }
        showGameOver();
    }
}

// The bird dies (a bomb's blast, magma, a boss): a close-up, then it is thrown off the screen.
void TrainingScene::died_actions() {
    if (dying_ || playState_ == kOver || leaving_) {
        return;
    }
    dying_ = true;
    frozen_ = true;
    unscheduleTick();
    WorldZoom::closeUp(worldLayer_, bird_->getPosition(), [this] { died_actions_callback(); });
}

void TrainingScene::died_actions_callback() {
    Bird* b = bird_.get();
    b->stopAllActions();
    b->drop(true);
    const eng::Vec2 from = b->getPosition();
    eng::BezierConfig throw_{
        from, {from.x, from.y + kDeathThrowRise}, {from.x, kDeathLine - camera_.getScrollOffset()}};
    b->runAction(eng::Sequence::create({
        eng::BezierTo::create(kDeathThrowSeconds, throw_),
        eng::CallFunc::create([this] { die_hard(); }),
    }));
}

void TrainingScene::die_hard() {
    worldLayer_->resumeSchedulerAndActions();
    scheduleTick();
    frozen_ = false;
    gameOver(false);
    ActorSceneHost::get()->playSound("material/sounds/die.wav");
}
