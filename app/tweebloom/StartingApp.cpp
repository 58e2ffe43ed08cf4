#include "StartingApp.h"

#include "core/GlobalData.h"
#include "core/SceneRegistry.h"
#include "engine/Director.h"

#include <cstdio>

bool StartingApp::applicationDidFinishLaunching() {
    if (!AppDelegate::applicationDidFinishLaunching()) {
        return false;
    }
    if (startCode_ > 0) {
        GlobalData* global = GlobalData::shareGlobalData();
        // The title would have chosen the play mode on the way to these screens.
        if (startCode_ == NextSceneCode::kGame || startCode_ == NextSceneCode::kBirdSelect) {
            global->setPlayMode(GlobalData::kPlayModeRogue);
        } else if (startCode_ == NextSceneCode::kTreasure) {
            global->setPlayMode(GlobalData::kPlayModeTreasure);
        }
        global->setNextScene(startCode_);
        eng::Scene* scene = SceneRegistry::shareSceneRegistry()->build(startCode_);
        if (!scene) {
            std::fprintf(stderr, "tweebloom: --start %d: no screen has that code\n", startCode_);
            return false;
        }
        eng::Director::getInstance()->replaceScene(scene);
    }
    return true;
}
