#include "StartingApp.h"

#include "core/GlobalData.h"
#include "core/SceneRegistry.h"
#include "data/DataRequirements.h"
#include "driver/TitleData.h"
#include "engine/Application.h"
#include "engine/Director.h"

#include <cstdio>

bool StartingApp::applicationDidFinishLaunching() {
    if (screenWidth_ > 0 && screenHeight_ > 0) {
        eng::Director::getInstance()->setFrameSize(eng::Size(float(screenWidth_), float(screenHeight_)));
    }
    if (startCode_ > 0) {
        // The start screen's data is read and checked before the title is built, so that a start
        // refused for missing data leaves the save as it was.
        std::string missing = DataRequirements::missingAtStart();
        if (missing.empty()) {
            missing = TitleData::loadFor(startCode_);
        }
        if (!missing.empty()) {
            DataRequirements::refuse(missing);
            return true; // the runner ends with the refusal's status before the first frame
        }
    }
    if (!AppDelegate::applicationDidFinishLaunching()) {
        return false;
    }
    if (eng::Application::isQuitRequested() || startCode_ <= 0) {
        return true;
    }
    GlobalData::shareGlobalData()->setNextScene(startCode_);
    eng::Scene* scene = SceneRegistry::shareSceneRegistry()->build(startCode_);
    if (!scene) {
        std::fprintf(stderr, "tweebloom: --start %d: no screen has that code\n", startCode_);
        return false;
    }
    eng::Director::getInstance()->replaceScene(scene);
    return true;
}
