#include "driver/TitleData.h"

#include "core/GlobalData.h"
#include "core/SceneRegistry.h"

void TitleData::loadFor(int code) {
    GlobalData* global = GlobalData::shareGlobalData();
    global->initGlobal();
    switch (code) {
    case NextSceneCode::kGame:
    case NextSceneCode::kBirdSelect:
        global->setPlayMode(GlobalData::kPlayModeRogue);
        // Endless patterns may borrow floors from the ordinary ones.
        global->initPattens();
        global->initInfPattens();
        global->initRougeItems();
        global->initRpgs();
        global->initTrophys();
        global->setPlayingStage(1);
        global->setInGame(false);
        break;
    case NextSceneCode::kTreasure:
        global->setPlayMode(GlobalData::kPlayModeTreasure);
        break;
    case NextSceneCode::kTraining:
    case NextSceneCode::kChoose:
    case NextSceneCode::kPrePlay:
        global->setPlayMode(GlobalData::kPlayModeStage);
        global->initPattens();
        global->initStages();
        global->initRougeItems();
        break;
    default:
        break;
    }
}
