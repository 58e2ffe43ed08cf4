#include "core/AppDelegate.h"

#include "core/BasicScene.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/PlayPause.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "input/PadControl.h"

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // The runner has already attached the display and told the director its size; the design
    // height of 1138 always fills it and the visible width follows the display's aspect.
    director->setDesignResolution(eng::Size(854, 1138));

    GlobalData* global = GlobalData::shareGlobalData();
    director->setDisplayStats(global->getIsDevVersion());
    director->setAnimationInterval(1.0 / 60.0);

    if (SavedKeys::getSoundMuted()) {
        eng::Audio::get()->setBackgroundMusicVolume(0);
        eng::Audio::get()->setEffectsVolume(0);
    }

    MathUtil::shareMathUtil()->initSeed();

    global->initAvatars();
    global->initCheckPoints();

    // Game pads play as touches do, on every screen.
    PadControl::sharePadControl()->install();

    eng::Scene* first = SceneRegistry::shareSceneRegistry()->build(NextSceneCode::kLoading);
    if (!first) {
        eng::logWarning("AppDelegate: no title screen in this build; starting on an empty scene");
        first = eng::Scene::create();
    }
    director->runWithScene(first);
    return true;
}

void AppDelegate::togglePlayPause() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) {
        return;
    }
    if (auto* play = dynamic_cast<BasicScene*>(running->getChildByTag(kRoguePlayTag))) {
        play->pause();
    }
}

void AppDelegate::applicationDidEnterBackground() {
    togglePlayPause();
    // Every play screen (not only rogue play) stops behind its pause pop-up, so that coming back
    // does not run on by itself: play waits for a tap.
    if (PlayPause* play = PlayPause::running()) {
        play->showPausePopup();
    }
    eng::Director::getInstance()->stopAnimation();
    GlobalData* global = GlobalData::shareGlobalData();
    if (global->getIsBgm()) {
        eng::Audio::get()->pauseBackgroundMusic();
    }
    if (global->getIsSound()) {
        eng::Audio::get()->pauseAllEffects();
    }
}

void AppDelegate::applicationWillEnterForeground() {
    togglePlayPause();
    eng::Director::getInstance()->startAnimation();
    GlobalData* global = GlobalData::shareGlobalData();
    // Music that the game itself stopped (around a game-over display) stays stopped.
    bool canResume = SavedKeys::getCanResumeBgm();
    if (global->getIsSound() && canResume) {
        eng::Audio::get()->resumeAllEffects();
    }
    if (global->getIsBgm() && canResume) {
        eng::Audio::get()->resumeBackgroundMusic();
    }
}

void AppDelegate::applicationPauseRequested() {
    if (PlayPause* play = PlayPause::running()) {
        play->showPausePopup();
    }
}
