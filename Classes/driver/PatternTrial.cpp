#include "driver/PatternTrial.h"

#include "driver/StateDump.h"

#if __has_include("scenes/rogue/GameScene.h")
#include "actors/Bird.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"
#include "core/RougeItemDto.h"
#include "data/FloorDto.h"
#include "data/NumberDto.h"
#include "data/PattenDto.h"
#include "scenes/rogue/GameScene.h"
#define TWEEBLOOM_HAS_GAME_SCENE 1
#endif

#include <algorithm>

std::string PatternTrial::progress() const {
    if (!laid_) {
        return "pattern " + id_ + ": the bird never stood on the start row";
    }
    return "pattern " + id_ + ": highest floor reached " + std::to_string(bestLevel_) + " of " +
           std::to_string(topLevel_) + " with " + std::to_string(touchesUsed()) + " touches";
}

#ifdef TWEEBLOOM_HAS_GAME_SCENE

namespace {

// Rogue play's own pattern draw stays shut while one pattern is tried (once the scene can shut it),
// and no monster drops in but those the pattern places.
template <class Scene> void keepGenerationShut(Scene* scene) {
    if constexpr (requires { scene->setGenerationOpen(false); }) {
        scene->setGenerationOpen(false);
    }
    if constexpr (requires { scene->setMonsterDrops(false); }) {
        scene->setMonsterDrops(false);
    }
}

// Lays the pattern above the start row the way rogue play lays its patterns (with their fans,
// coins and hazards) once the scene can; until then row by row. Returns the level of the top row.
template <class Scene> int layPattern(Scene* scene, PattenDto* patten) {
    if constexpr (requires { scene->addStairPatten(patten, false); }) {
        // A pattern longer than the row budget is laid in one go: nothing is climbed meanwhile.
        for (int guard = 0; guard < 1000 && !scene->addStairPatten(patten, false); ++guard) {
        }
        return scene->getFloorCount() - 1;
    } else {
        // The floor list reads top to bottom: its last entry is the lowest row.
        const auto& floors = patten->getFloors();
        int level = 0;
        for (auto it = floors.rbegin(); it != floors.rend(); ++it) {
            scene->addStairRow(++level, (*it)->getFloorPatten(), (*it)->getStairSpeed());
        }
        return level;
    }
}

GameScene* runningPlay() {
    return dynamic_cast<GameScene*>(const_cast<eng::Node*>(StateDump::currentScreen()));
}

// The intro has dropped the bird onto the start row and the run waits for its first touch.
bool standsOnStartRow(const GameScene* scene) {
    const Bird* bird = scene->getPlayerBird();
    const Stair* stair = bird->getCurrentStair();
    return scene->getIntroDone() && scene->isTouchEnabled() && scene->getPlayState() == GameScene::kReady &&
           !bird->getFlying() && stair && stair->getLevel() == 0;
}

} // namespace

void PatternTrial::beforeStep() {
    GameScene* scene = runningPlay();
    if (done_ || !scene || !scene->getPlayerBird()) {
        return;
    }
    keepGenerationShut(scene);
    if (!laid_ && scene->getLandPhase() == 0) {
        // The first landing opens the generator, which lays the run's first pattern in that very
        // frame; past it, the bird lands on the start row and nothing more happens.
        scene->setLandPhase(2);
    }
    if (laid_ || !standsOnStartRow(scene)) {
        return;
    }
    laid_ = true;
    touchesAtLay_ = touches_;
    GlobalData* global = GlobalData::shareGlobalData();
    PattenDto* patten = global->getInfPattenById(id_);
    if (!patten) {
        done_ = true;
        message_ = "no endless pattern '" + id_ + "'";
        return;
    }
    // A boss arena locks the screen on its first row until the boss fight lets go; the trial is of
    // the climb, so the arena is laid without its engagement (and the report says so).
    bossFightLeftOut_ = patten->getEngage();
    patten->setEngage(false);
    topLevel_ = layPattern(scene, patten);
    patten->setEngage(bossFightLeftOut_);
    scene->setWorldTop(scene->getCameraBase() + float(topLevel_ + 2) * GameScene::kFloorHeight);
    Bird* bird = scene->getPlayerBird();
    for (const auto& item : patten->getMustHave()) {
        if (RougeItemDto* record = global->getRougeItemById(item->getValue())) {
            record->flushBird(bird, true);
        }
    }
    if (topLevel_ == 0) {
        done_ = true;
        message_ = "pattern " + id_ + " has no floors";
    }
}

void PatternTrial::afterStep(int touches) {
    touches_ = touches;
    GameScene* scene = runningPlay();
    if (done_ || !laid_ || !scene) {
        return;
    }
    const Bird* bird = scene->getPlayerBird();
    const Stair* stair = bird ? bird->getCurrentStair() : nullptr;
    if (bird && !bird->getFlying() && stair) {
        bestLevel_ = std::max(bestLevel_, stair->getLevel());
        if (stair->getLevel() >= topLevel_) {
            done_ = true;
            std::string floor = "floor " + std::to_string(topLevel_) + " of " + std::to_string(topLevel_);
            if (touchesUsed() < 1) {
                message_ = "pattern " + id_ + ": " + floor + " reached without a touch";
                return;
            }
            passed_ = true;
            message_ = "pattern " + id_ + ": climbed to " + floor + " with " + std::to_string(touchesUsed()) +
                       (touchesUsed() == 1 ? " touch" : " touches") +
                       (bossFightLeftOut_ ? " (the boss fight left out)" : "");
            return;
        }
    }
    // A fall ends the trial: the bubble that rescues the bird carries it a screen higher, which
    // would climb the pattern for it.
    if (scene->getBubbleRescue()) {
        done_ = true;
        message_ = progress() + " (the bird fell)";
    } else if (scene->getPlayState() >= GameScene::kReviveOffer) {
        done_ = true;
        message_ = progress() + " (the bird was lost)";
    }
}

#else

void PatternTrial::beforeStep() {}
void PatternTrial::afterStep(int touches) {
    touches_ = touches;
}

#endif
