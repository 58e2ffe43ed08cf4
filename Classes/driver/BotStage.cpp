#include "driver/Bot.h"

#include "actors/Bird.h"
#include "core/GlobalData.h"
#include "data/StageDto.h"
#include "scenes/stage/TrainingScene.h"

namespace {

// Where a jump is tapped in a stage played by "BOTH": on the side of the bird's shape (left makes
// it round, right slim), well inside the play field.
constexpr float kSideOffset = 160;
constexpr int kBoth = 0;
constexpr int kRound = 2;

} // namespace

Bot::World Bot::worldOf(const TrainingScene* scene) {
    World w;
    w.stairs = &scene->getStairs();
    w.scroll = scene->getScrollOffset();
    w.speedBoost = scene->getSpeedBoost();
    // Stage play's camera climbs only after the bird.
    w.climbPerFrame = 0;
    w.deathLine = TrainingScene::kDeathLine;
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
    if (scene->getPlayState() == TrainingScene::kOver || scene->getFrozen() || scene->getScreenLocked() ||
        !scene->isTouchEnabled()) {
        return;
    }
    tapX_ = 0;
    if (stage->getDefaultPlayer() == kBoth) {
        const float middle = GlobalData::screenWidth() / 2;
        tapX_ = bird->getFatLevel() == kRound ? middle - kSideOffset : middle + kSideOffset;
    }
    if (scene->getPlayState() == TrainingScene::kResting) {
        tap();
        cooldown_ = 2;
        return;
    }
    climb(worldOf(scene), bird);
}
