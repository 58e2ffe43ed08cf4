#include "StartingApp.h"

#include "core/GlobalData.h"
#include "core/SceneRegistry.h"
#include "driver/TitleData.h"
#include "engine/Director.h"

#include <cstdio>

bool StartingApp::applicationDidFinishLaunching() {
    if (screenWidth_ > 0 && screenHeight_ > 0) {
        eng::Director::getInstance()->setFrameSize(eng::Size(float(screenWidth_), float(screenHeight_)));
    }
    if (!AppDelegate::applicationDidFinishLaunching()) {
        return false;
    }
    if (bossTest_ > 0) {
        GlobalData::shareGlobalData()->setBossTest(bossTest_);
    }
    if (startCode_ > 0) {
        TitleData::loadFor(startCode_);
        GlobalData::shareGlobalData()->setNextScene(startCode_);
        eng::Scene* scene = SceneRegistry::shareSceneRegistry()->build(startCode_);
        if (!scene) {
            std::fprintf(stderr, "tweebloom: --start %d: no screen has that code\n", startCode_);
            return false;
        }
        eng::Director::getInstance()->replaceScene(scene);
    }
    return true;
}
