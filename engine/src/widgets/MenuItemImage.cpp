/*
 * Builds the state images of a menu item from image files or sprite frame names. Both routes turn
 * the names into sprites and pass them to MenuItemSprite::init, which owns the switching between
 * them. The setters swap a single image later on.
 */
#include "engine/MenuItemImage.h"

#include "engine/Sprite.h"

namespace eng {

namespace {
// An empty path gives a null node, which MenuItemSprite takes as "no image for this state"; the
// normal image then stands in for a missing selected or disabled one.
Node* fromFile(const std::string& path) {
    return path.empty() ? nullptr : Sprite::create(path);
}
Node* fromFrame(const std::string& name) {
    return name.empty() ? nullptr : Sprite::createWithSpriteFrameName(name);
}
} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    // The item is handed over autoreleased, so a caller that wants to keep it must retain it or
    // add it to a parent before the pool drains.
    auto* item = new MenuItemImage();
    item->initWithFiles(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normal,
                                                         const std::string& selected,
                                                         const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    item->initWithFrameNames(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
    return MenuItemSprite::init(fromFile(normal), fromFile(selected), fromFile(disabled),
                                std::move(callback));
}

bool MenuItemImage::initWithFrameNames(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, Callback callback) {
    return MenuItemSprite::init(fromFrame(normal), fromFrame(selected), fromFrame(disabled),
                                std::move(callback));
}

// Builds a new sprite for a non-empty name, so the old node is replaced even when the name is
// unchanged. The item takes the size of the new sprite; an empty name removes the image and leaves
// the size as it was.
void MenuItemImage::setNormalSpriteFrame(const std::string& frameName) {
    setNormalImage(fromFrame(frameName));
}
void MenuItemImage::setSelectedSpriteFrame(const std::string& frameName) {
    setSelectedImage(fromFrame(frameName));
}
void MenuItemImage::setDisabledSpriteFrame(const std::string& frameName) {
    setDisabledImage(fromFrame(frameName));
}

} // namespace eng
