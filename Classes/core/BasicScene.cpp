/*
 * Supplies do-nothing defaults for play screens; the return question opens only while
 * isPlayUnderWay() is true, otherwise showPausePopup() returns false.
 */
#include "core/BasicScene.h"

BasicScene* BasicScene::create() {
    return eng::createRef<BasicScene>();
}

bool BasicScene::init() {
    return eng::LayerColor::init(eng::Color4B{255, 255, 255, 255});
}

void BasicScene::tick(float) {}

void BasicScene::pause() {}

bool BasicScene::showPausePopup() {
    if (!isPlayUnderWay()) {
        return false;
    }
    return askToQuitOrContinue(
        this, [this] { leavePlay(); }, pauseQuestion());
}
