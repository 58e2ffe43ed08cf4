#include "scenes/rogue/GameScene.h"

#include "actors/Bird.h"
#include "core/GlobalData.h"

#include <algorithm>
#include <cmath>

// The camera: cameraY is the world height that should come to the centre of the screen; the world
// layer eases toward it, and the two backgrounds follow at a half and a quarter of its pace.
void GameScene::tick_layer() {
    if (zooming_) {
        return;
    }
    // The boss area and the shop hold the camera by their own rules once the lock line is on screen.
    if (GlobalData::shareGlobalData()->getInShop() && std::fabs(scrollOffset_) >= lockY_) {
        shopArrival();
        return;
    }
    if (std::fabs(scrollOffset_) >= worldTop_) {
        return;
    }
    if (!bossAreaActive_ && !GlobalData::shareGlobalData()->getInShop()) {
        cameraY_ += bird_->getScrollSpeed() + 0.5f;
    }
    const float step = (worldLayer_->getPositionY() - (cameraBase_ - cameraY_)) * 0.05f * followRate_;
    scrollStep_ = step;
    scrollOffset_ -= step;
    worldLayer_->setPositionY(scrollOffset_);
    backLayer_->setPositionY(scrollOffset_);
    nearLayer_->setPositionY(nearLayer_->getPositionY() - step * 0.5f);
    farLayer_->setPositionY(farLayer_->getPositionY() - step * 0.25f);
    tick_bg();
}

// When a bird climbs well above the camera, the camera jumps up two rows at once.
void GameScene::catchUp(bool withTopLimit) {
    if (bird_->getPositionY() - 2 * kFloorHeight > cameraY_) {
        cameraY_ += 2 * kFloorHeight + 0.1f;
        if (withTopLimit) {
            cameraY_ = std::min(cameraY_, worldTop_);
        }
    }
}

void GameScene::tick_bg() {
    for (int which = 0; which < 2; ++which) {
        auto& tiles = which == 0 ? nearTiles_ : farTiles_;
        eng::Layer* layer = which == 0 ? nearLayer_.get() : farLayer_.get();
        if (tiles.empty()) {
            continue;
        }
        eng::Sprite* first = tiles.front().get();
        const float height = first->getContentSize().height;
        const float bottom = first->getPositionY() + layer->getPositionY();
        if (bottom <= -height) {
            first->removeFromParent();
            tiles.erase(tiles.begin());
            renderBackground(which);
        }
    }
}
