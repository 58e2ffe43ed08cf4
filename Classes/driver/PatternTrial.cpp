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
        return "pattern " + id_ + ": rogue play never started";
    }
    return "pattern " + id_ + ": highest floor reached " + std::to_string(bestLevel_) + " of " +
           std::to_string(topLevel_);
}

#ifdef TWEEBLOOM_HAS_GAME_SCENE

namespace {

// Rogue play's own pattern draw stays shut while one pattern is tried (once the scene can shut it).
template <class Scene> void keepGenerationShut(Scene* scene) {
    if constexpr (requires { scene->setGenerationOpen(false); }) {
        scene->setGenerationOpen(false);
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

} // namespace

void PatternTrial::beforeStep() {
    GameScene* scene = runningPlay();
    if (done_ || !scene || !scene->getPlayerBird()) {
        return;
    }
    keepGenerationShut(scene);
    if (laid_) {
        return;
    }
    laid_ = true;
    GlobalData* global = GlobalData::shareGlobalData();
    PattenDto* patten = global->getInfPattenById(id_);
    if (!patten) {
        done_ = true;
        message_ = "no endless pattern '" + id_ + "'";
        return;
    }
    topLevel_ = layPattern(scene, patten);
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

void PatternTrial::afterStep() {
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
            passed_ = true;
            message_ = "pattern " + id_ + ": stood on floor " + std::to_string(topLevel_) + " of " +
                       std::to_string(topLevel_);
            return;
        }
    }
    if (scene->getPlayState() >= GameScene::kReviveOffer) {
        done_ = true;
        message_ = progress() + " (the bird was lost)";
    }
}

#else

void PatternTrial::beforeStep() {}
void PatternTrial::afterStep() {}

#endif
