/*
 * Prepares the game for starting directly on a given screen: loadFor sets the language, loads the
 * data of the mode behind that screen and reports what is missing, and storeTitleDefaults writes
 * the first-run settings. loadFor comes first, since the defaults are stored once the data is
 * known to be there.
 */
#include "driver/TitleData.h"

#include "core/GlobalData.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"
#include "data/DataRequirements.h"
#include "data/XMLLoader.h"
#include "platform/HostBridge.h"

std::string TitleData::loadFor(int code) {
    GlobalData* global = GlobalData::shareGlobalData();
    // The title's language, as the title screen asks the host for it.
    std::string language = HostBridge::shareHostBridge()->getLanguage();
    global->setLanguage(language.c_str());
    XMLLoader::shareXMLLoader()->setLanguage(language.empty() ? "ENG" : language.c_str());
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
        // No play mode was set for this screen, so -1 is passed and not the mode left over from
        // before.
        return DataRequirements::missingFor(-1);
    }
    return DataRequirements::missingFor(global->getPlayMode());
}

void TitleData::storeTitleDefaults(int code) {
    // kGame loads the same data in loadFor but stores nothing here.
    if (code == NextSceneCode::kBirdSelect) {
        SavedKeys::applyFirstRunDefaults();
    }
}
