#include "driver/Bot.h"

#include "actors/Bird.h"
#include "core/GlobalData.h"
#include "data/StageDto.h"
#include "scenes/stage/TrainingScene.h"

namespace {

// Where a jump is tapped in a stage played by "BOTH": on the side of the bird's shape (left makes
// it round, right slim), well inside the play field.
constexpr float kSideOffset = 160;
constexpr int kCoinPatience = 40;
// A climb that has found no higher row for this long is given up, for a new attempt on new floors.
constexpr uint64_t kGiveUpFrames = 1500;
constexpr int kPrizePatience = 240;

} // namespace

Bot::World Bot::worldOf(const TrainingScene* scene) {
    World w;
    w.stairs = &scene->getStairs();
    w.scroll = scene->getScrollOffset();
    w.speedBoost = scene->getSpeedBoost();
    // Stage play's camera climbs only after the bird.
    w.climbPerFrame = 0;
    w.deathLine = TrainingScene::kDeathLine;
    w.walls = &scene->getWalls()->items();
    w.fans = &scene->getFans()->items();
    w.coins = &scene->getCoins()->items();
    w.explores = true;
    w.avoidsMagma = true;
    w.npcs = &scene->getNpcPool();
    // The coins a target counts, and above all the items the finish asks for.
    const StageDto* stage = scene->getStage();
    if (!stage) {
        return w;
    }
    for (const auto& target : stage->getTargets()) {
        if (target->getType() == SCORE_TYPE_ITEM_EAT_COUNT) {
            w.coinPatience = kCoinPatience;
        }
    }
    if (stage->getFinType() == FINISH_TYPE_ITEM_COUNT) {
        w.prize = stage->getItemById(stage->getFinTargetId());
        w.prizePatience = kPrizePatience;
    }
    return w;
}

void Bot::playStage(TrainingScene* scene) {
    Bird* bird = scene->getPlayerBird();
    const StageDto* stage = scene->getStage();
    if (!bird || !stage) {
        return;
    }
    if (scene->getResultOverlay()) {
        // The results: on to the next stage's card, or back to the map after the last one.
        if (tapButton("rankingBtnCallback") || tapButton("playBtnCallback")) {
            cooldown_ = 30;
        }
        return;
    }
    if (attempt_ != scene) {
        attempt_ = scene;
        bestLevel_ = -1;
        bestFrame_ = frame_;
        failedJumps_.clear();
        visits_.clear();
        jumped_ = false;
        pushPlan_ = 0;
        coinWait_ = 0;
    }
    if (scene->getPlayState() == TrainingScene::kOver || scene->getFrozen() || scene->getScreenLocked() ||
        !scene->isTouchEnabled()) {
        return;
    }
    // A stage finished by the clock is won by holding out, wherever the bird is.
    const bool holdsOut = stage->getFinType() == FINISH_TYPE_TIME_COUNT;
    if (scene->getPlayState() == TrainingScene::kRunning && !holdsOut &&
        frame_ - bestFrame_ > kGiveUpFrames) {
        // As a player would: this climb leads nowhere, so start the stage again.
        if (tapButton("pause_btn_callback")) {
            cooldown_ = 30;
        }
        return;
    }
    tapX_ = 0;
    if (stage->getDefaultPlayer() == TrainingScene::kBoth) {
        const float middle = GlobalData::screenWidth() / 2;
        tapX_ = bird->getFatLevel() == TrainingScene::kRound ? middle - kSideOffset : middle + kSideOffset;
    }
    if (scene->getPlayState() == TrainingScene::kResting) {
        tap();
        cooldown_ = 2;
        return;
    }
    if (fightStageBoss(scene, bird)) {
        return;
    }
    climb(worldOf(scene), bird);
}
