/*
 * Swaps one screen for another by way of a splash picture. changeScene() stores a code in
 * GlobalData and replaces the running scene with a new splash layer; that layer's init() puts up
 * the picture and queues a timed callback, which reads the code back and builds the screen. The
 * code travels through GlobalData and not through the layer, so it must be stored before the wait
 * ends, and a value stored during the wait replaces the earlier one.
 */
#include "core/CutinScene.h"

#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

#include <cstdio>

eng::Scene* CutinScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(create());
    return scene;
}

CutinScene* CutinScene::create() {
    return eng::createRef<CutinScene>();
}

bool CutinScene::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    setViews();
    return true;
}

// Six equal slices, with an upper bound belonging to the next slice: 0.5 gives 4, not 3. A draw of
// 1 or more still ends at 6.
int CutinScene::splashNumberFor(float r) {
    if (r < 1.0f / 6.0f) {
        return 1;
    }
    if (r < 2.0f / 6.0f) {
        return 2;
    }
    if (r < 0.5f) {
        return 3;
    }
    if (r < 4.0f / 6.0f) {
        return 4;
    }
    if (r < 5.0f / 6.0f) {
        return 5;
    }
    return 6;
}

void CutinScene::setViews() {
    float width = GlobalData::screenWidth();
    float height = GlobalData::screenHeight();

    char path[64];
    std::snprintf(path, sizeof path, "material/loading/splash%d.jpg",
                  splashNumberFor(MathUtil::shareMathUtil()->random01()));
    // Without a picture the layer stays bare, but the wait below still runs and the next screen
    // still comes.
    if (eng::Sprite* splash = eng::Sprite::create(path)) {
        splash->setPosition(width / 2, height / 2);
        addChild(splash);
        // Cover the whole screen; the other axis overflows and is cut by the screen edge.
        eng::Size picture = splash->getContentSize();
        if (picture.width > 0 && picture.height > 0) {
            // A 1000 x 500 picture on a 640 x 960 screen has ratio 2 against 0.67, so the height
            // decides: scale 1.92, 1920 units wide.
            bool wider = picture.width / picture.height > width / height;
            splash->setScale(wider ? height / picture.height : width / picture.width);
        }
    }

    if (GlobalData::shareGlobalData()->getIsSound()) {
        eng::Audio::get()->playEffect("material/sounds/transfer.wav", false);
    }

    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kWaitSeconds), eng::CallFunc::create([this] { setViews_callback(); })}));
}

void CutinScene::setViews_callback() {
    GlobalData* global = GlobalData::shareGlobalData();
    int code = global->getNextScene();
    eng::Scene* next = SceneRegistry::shareSceneRegistry()->build(code);
    // The title's own code is left out here, since the fallback would just ask for the same screen
    // again.
    if (!next && code != NextSceneCode::kLoading) {
        // A screen that is not there yet (stage play) must not leave the splash up for good.
        eng::logWarning("CutinScene::setViews_callback(): no screen for code %d; back to the title", code);
        // The stored code is changed too, so that GlobalData names the screen really built.
        global->setNextScene(NextSceneCode::kLoading);
        next = SceneRegistry::shareSceneRegistry()->build(NextSceneCode::kLoading);
    }
    if (!next) {
        return;
    }
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFadeTiles::create(kFadeSeconds, next, eng::TransitionFadeTiles::Corner::TopRight));
}

void CutinScene::changeScene(int code) {
    GlobalData::shareGlobalData()->setNextScene(code);
    eng::Director::getInstance()->replaceScene(eng::TransitionFadeTiles::create(
        kFadeSeconds, scene(), eng::TransitionFadeTiles::Corner::BottomLeft));
}
