/*
 * Ends an attempt, scores it and shows what follows, and fills the target bars during play.
 * gameOver() stops the play, then leads either through deal_stars() and clearStage() to the result
 * overlay, or back to the stage's card, with or without the time-over picture. The picture's path
 * runs through gameOver() twice: timeUpDue_ admits the second call, and a clock set to -1 steers
 * it onward. Live bars and final stars are both judged from the figures that measures() gathers.
 */
#include "scenes/stage/TrainingScene.h"

#include "Animations/AnimationUtil.h"
#include "Layers/GameOverLayer.h"
#include "actors/Bird.h"
#include "core/CutinScene.h"
#include "core/GlobalData.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"
#include "data/StageDto.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

namespace {

constexpr float kBarX[3] = {29, 69, 108};
constexpr float kBarY = 45;
constexpr float kBarScale = 0.6f;
constexpr int kTimeOverZ = 7;
constexpr int kShadeZ = 8;
constexpr int kOverlayZ = 9;
constexpr float kTimeOverFall = 1.0f;
constexpr float kTimeOverStay = 1.0f;

} // namespace

// Without a stage the time limit reads 0; without a bird its counters keep the defaults of
// StageMeasures. The clear flags and the highest floor come from GlobalData, so recordClearFlags()
// and updateDisplayInfo() must run before the final scoring.
StageMeasures TrainingScene::measures() const {
    GlobalData* global = GlobalData::shareGlobalData();
    StageMeasures m;
    m.timeLimit = stage_ ? stage_->getTimeLimit() : 0;
    m.leftSecond = clock_.getLeftSecond();
    if (const Bird* b = bird_.get()) {
        m.secJumps = b->getSecJumpCount();
        m.flyMs = b->getFlyTime();
        m.jumps = b->getJumpCount();
        m.ultraJumps = b->getLongJumpCount();
        m.springJumps = b->getSpringJumpCount();
        m.morphs = b->getMorphCount();
        m.heavySpringJumps = b->getHeavySpringJumpCount();
        m.beSlim = b->getBeSlimCount();
        m.beFat = b->getBeFatCount();
        m.fatLevel = b->getFatLevel();
    }
    m.clearSlim = global->getClearSlim();
    m.clearUltraJump = global->getClearUltraJump();
    m.clearSpringJump = global->getClearSpringJump();
    m.maxBirdLevel = global->getMaxBirdLevel();
    m.activeNpcs = getActiveNpcCount();
    return m;
}

// The end of the attempt. A finish that earns a star is a clear: the stars and the next stage's
// lock are stored and the result overlay opens. A finish without a star, and the end of the clock,
// show the time-over picture first; then, as after a fall, a death or the give-up button, the
// player is taken back to the stage's card with nothing stored.
void TrainingScene::gameOver(bool won) {
    // A floor finish reached in tick_bird() is still followed by failureAndFinish() in the same
    // frame, so a second ending must be turned away here. The time-over callback may pass once
    // more, but nothing passes after leaving_ is set.
    if (leaving_ || (playState_ == kOver && !timeUpDue_)) {
        return;
    }
    const bool again = timeUpDue_;
    timeUpDue_ = false;
    if (!again) {
        // The flags belong to the end of the attempt, and the scoring reads them.
        recordClearFlags();
        bird_->finalCountTime();
    }
    for (auto& icon : hudIcons_) {
        icon->setVisible(false);
    }
    GlobalData::shareGlobalData()->setGameOver(true);
    playState_ = kOver;
    // Brings the stored highest floor up to date before deal_stars() reads it through measures().
    updateDisplayInfo();
    unscheduleTick();
    setTouchEnabled(false);
    retryButton_->setVisible(false);
    listButton_->setVisible(false);
    // The scene itself is not in this list: the time-over picture and the shade are its direct
    // children, and their actions must still run.
    for (eng::Layer* layer : {backgroundLayer_.get(), backLayer_.get(), worldLayer_.get(), hudLayer_.get()}) {
        layer->pauseSchedulerAndActions();
    }
    menu_->setEnabled(false);

    // Scoring must come before the clock is overwritten below, since measures() hands it the
    // seconds left. A lost attempt skips deal_stars() and so writes no star.
    if (won && deal_stars() > 0) {
        clearStage();
        return;
    }
    if (won || clock_.getLeftSecond() == 0) {
        // Keeps the callback's gameOver(false) from meeting the zero test again: at 0 the picture
        // would be shown over and over, while at -1 the second pass falls through to backToCard().
        clock_.setLeftSecond(-1);
        showTimeOver();
        return;
    }
    backToCard();
}

int TrainingScene::deal_stars() {
    GlobalData* global = GlobalData::shareGlobalData();
    const StageScoring::Result result = StageScoring::score(stage_->getTargets(), measures());
    global->setFinalPercent(result.score / 100);
    global->setFinalScore(result.score / 100 * stage_->getBaseScore());
    const int id = stage_->getStageId();
    const auto& targets = stage_->getTargets();
    SavedKeys::Group group;
    // Stars are numbered from 1 but targets are indexed from 0, so target 0 writes star 1. Only
    // true is written here, so a poorer attempt leaves earlier stars standing.
    for (int k = 1; k <= 3 && k <= int(targets.size()); ++k) {
        if (targets[size_t(k - 1)]->getStar()) {
            SavedKeys::setStageStar(id, k, true);
        }
    }
    // Takes three stars in this one attempt; stars gathered over several attempts do not add up to
    // it.
    if (result.stars == 3) {
        SavedKeys::setStageAllStars(id, true);
    }
    eng::log("deal_stars(): stage %d scored %.1f with %d star(s)", id, double(result.score), result.stars);
    return result.stars;
}

void TrainingScene::clearStage() {
    GlobalData* global = GlobalData::shareGlobalData();
    for (size_t s = 0; s < npcs_.size(); ++s) {
        npcs_.bird(s)->stopSoundEffects();
    }
    bird_->stopSoundEffects();
    eng::Audio::get()->stopBackgroundMusic();
    SavedKeys::Group group;
    SavedKeys::setDiePositionX(0);
    SavedKeys::setDiePositionY(0);
    SavedKeys::setDieScreenLockId(0);
    SavedKeys::setDieHighY(0);
    SavedKeys::setDieCount(0);
    const RecordList<StageDto>* stages = global->getStages();
    const int count = stages ? int(stages->size()) : 0;
    // stageNumber_ counts from 1, so as an index it already points at the next stage: with 10
    // stages, clearing number 3 unlocks index 3, the fourth, and clearing number 10 marks the game
    // clear.
    if (stageNumber_ < count) {
        SavedKeys::setStageUnlocked((*stages)[size_t(stageNumber_)]->getStageId(), true);
        global->setGameClear(false);
    } else {
        global->setGameClear(true);
    }
    SavedKeys::setTotalEatCoinNum(SavedKeys::getTotalEatCoinNum() + eatenCoins_);
    if (global->getIsBgm()) {
        eng::Audio::get()->playBackgroundMusic("material/sounds/stageWin.mp3", false);
    }
    showGameOver();
}

// The result overlay over the dimmed play: the stage's title and comment, its targets with a star
// for each one met.
void TrainingScene::showGameOver() {
    if (resultOverlay_) {
        return;
    }
    const float screenW = GlobalData::screenWidth();
    const float screenH = GlobalData::screenHeight();
    eng::Sprite* shade = eng::Sprite::create("material/messagebox_bg2.png");
    shade->setPosition(screenW / 2, screenH / 2);
    const eng::Size size = shade->getContentSize();
    if (size.width > 0 && size.height > 0) {
        shade->setScaleX(screenW / size.width);
        shade->setScaleY(screenH / size.height);
    }
    shade->setOpacity(0);
    addChild(shade, kShadeZ);
    shade->runAction(eng::FadeIn::create(0.3f));
    frameLayer_->removeAllChildren();

    eng::Node* overlay = AnimationUtil::shareAnimationUtil()->createLayer("GameOverLayer");
    if (!overlay) {
        eng::logError("TrainingScene::showGameOver(): the result overlay could not be read");
        return;
    }
    overlay->setPosition(worldLayer_->getPositionX(), 0);
    addChild(overlay, kOverlayZ);
    setUserObject(bird_.get());
    resultOverlay_ = overlay;
    if (auto* layer = dynamic_cast<GameOverLayer*>(overlay)) {
        GameOverLayer::StageResult result;
        result.title = stage_->getTitle();
        result.comment = stage_->getComment();
        const auto& targets = stage_->getTargets();
        for (size_t k = 0; k < 3 && k < targets.size(); ++k) {
            result.targets[k].description = targets[k]->getDescription();
            result.targets[k].met = targets[k]->getStar();
        }
        result.stars = stage_->getStarCount();
        layer->setStageResult(result);
        layer->initDatas();
    }
}

void TrainingScene::showTimeOver() {
    const float screenW = GlobalData::screenWidth();
    const float screenH = GlobalData::screenHeight();
    eng::Sprite* sprite = eng::Sprite::create("material/timeover.png");
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setScale(2.0f);
    // Drawn at double size around its centre, the picture starts just out of sight: with height 50
    // on a screen 480 high, the centre is at 530 and the lower edge at 480. It falls to 320, and
    // the callback comes after 1 + 1 seconds.
    sprite->setPosition(screenW / 2, screenH + sprite->getContentSize().height);
    addChild(sprite, kTimeOverZ);
    sprite->runAction(eng::Sequence::create({
        eng::MoveTo::create(kTimeOverFall, {screenW / 2, 2 * screenH / 3}),
        eng::DelayTime::create(kTimeOverStay),
        eng::CallFunc::create([this] { timeup_callback(); }),
    }));
}

void TrainingScene::timeup_callback() {
    timeUpDue_ = true;
    gameOver(false);
}

// Without check points an attempt always starts afresh: the resume keys are cleared.
void TrainingScene::storeClearedCheckPoint() {
    SavedKeys::Group group;
    SavedKeys::setDieScreenLockId(0);
    SavedKeys::setDieHighY(0);
}

void TrainingScene::backToCard() {
    // Set first, so that a gameOver() arriving while the scene changes does nothing.
    leaving_ = true;
    bird_->stopSoundEffects();
    eng::Audio::get()->stopBackgroundMusic();
    storeClearedCheckPoint();
    CutinScene::changeScene(NextSceneCode::kPrePlay);
}

// A bar of the stars box, filling upward with the target's progress.
eng::ProgressTimer* TrainingScene::targetInfo(TargetDto* target, int tag) {
    // The tag gives the slot, 0 to 2. A slot's bar is built on its first call; later calls only
    // move its percentage.
    const int k = tag - kFirstBarTag;
    if (!target || !starsBox_ || k < 0 || k > 2) {
        return nullptr;
    }
    if (!bars_[k]) {
        eng::ProgressTimer* bar = eng::ProgressTimer::create(eng::Sprite::create("material/processbar.png"));
        bar->setType(eng::ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({0, 1});
        bar->setScale(kBarScale);
        bar->setPosition(kBarX[k], kBarY);
        starsBox_->addChild(bar, 1, tag);
        bars_[k] = bar;
    }
    bars_[k]->setPercentage(StageScoring::barPercent(*target, measures()));
    return bars_[k].get();
}
