#include "StartingApp.h"

#include "Layers/SaveNotice.h"
#include "core/GlobalData.h"
#include "core/SceneRegistry.h"
#include "data/DataRequirements.h"
#include "driver/TitleData.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"

#include <cstdio>

bool StartingApp::applicationDidFinishLaunching() {
    if (screenWidth_ > 0 && screenHeight_ > 0) {
        eng::Director::getInstance()->setFrameSize(eng::Size(float(screenWidth_), float(screenHeight_)));
    }
    // Nothing of the save is written before the data every screen needs, and with a start screen
    // that screen's data, are known to be there: the title writes the first run's defaults.
    std::string missing = DataRequirements::missingAtStart();
    if (missing.empty() && startCode_ > 0) {
        missing = TitleData::loadFor(startCode_);
    }
    if (!missing.empty()) {
        DataRequirements::refuse(missing);
        return true; // the runner ends with the refusal's status before the first frame
    }
    SaveNotice::watch(eng::KeyValueStore::getInstance());
    if (!AppDelegate::applicationDidFinishLaunching()) {
        return false;
    }
    if (bossTest_ > 0) {
        GlobalData::shareGlobalData()->setBossTest(bossTest_);
    }
    if (eng::Application::isQuitRequested() || startCode_ <= 0) {
        return true;
    }
    if (stage_ > 0) {
        GlobalData::shareGlobalData()->setPlayingStage(stage_);
    }
    GlobalData::shareGlobalData()->setNextScene(startCode_);
    TitleData::storeTitleDefaults(startCode_);
    eng::Scene* scene = SceneRegistry::shareSceneRegistry()->build(startCode_);
    if (!scene) {
        std::fprintf(stderr, "tweebloom: --start %d: no screen has that code\n", startCode_);
        return false;
    }
    eng::Director::getInstance()->replaceScene(scene);
    return true;
}
