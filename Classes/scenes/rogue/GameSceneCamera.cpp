#include "scenes/rogue/GameScene.h"

#include "actors/Bird.h"
#include "core/GlobalData.h"

#include <cmath>

// The camera (play/PlayCamera) climbs on its own and the world eases after it; the boss area and
// the shop hold it by their own rules once their lock line is on screen (the boss area's rules are
// in GameSceneBoss.cpp).
void GameScene::tick_layer() {
    if (zooming_) {
        return;
    }
    const bool inShop = GlobalData::shareGlobalData()->getInShop();
    if (inShop && std::fabs(camera_.getScrollOffset()) >= camera_.lock().lineY) {
        shopArrival();
        return;
    }
    if (boss_ && bossAreaActive_ && std::fabs(camera_.getScrollOffset()) >= camera_.lock().lineY &&
        tickBossArea()) {
        return;
    }
    if (camera_.atTop()) {
        return;
    }
    if (!bossAreaActive_ && !inShop) {
        camera_.autoScroll(bird_->getScrollSpeed() + 0.5f);
    }
    camera_.follow();
    tick_bg();
}

void GameScene::tick_bg() {
    nearTiles_.recycle();
    farTiles_.recycle();
}
