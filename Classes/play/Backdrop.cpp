/*
 * Keeps a scrolling column of tiles going by swapping the lowest for a new top one. tiles_ runs
 * from lowest to highest, which addTile() and recycle() rely on. The layer and the picture must be
 * set before the first addTile().
 */
#include "play/Backdrop.h"

#include "engine/Texture.h"

void Backdrop::addTile() {
    eng::Sprite* tile = eng::Sprite::create(picture_());
    tile->setAnchorPoint({0, 0});
    float y = 0;
    if (!tiles_.empty()) {
        const eng::Sprite* last = tiles_.back().get();
        y = last->getPositionY() + last->getContentSize().height;
    }
    tile->setPositionY(y);
    tiles_.emplace_back(tile);
    layer_->addChild(tile);
}

void Backdrop::repaint() {
    const std::string picture = picture_();
    for (auto& tile : tiles_) {
        tile->setTexture(eng::TextureCache::getInstance()->addImage(picture));
    }
}

void Backdrop::recycle() {
    if (tiles_.empty()) {
        return;
    }
    eng::Sprite* first = tiles_.front().get();
    const float height = first->getContentSize().height;
    // Its bottom on the screen, at or below minus its own height: it is out of sight.
    if (first->getPositionY() + layer_->getPositionY() <= -height) {
        // Detach before erasing: the list may hold the last reference to the tile.
        first->removeFromParent();
        tiles_.erase(tiles_.begin());
        addTile();
    }
}
