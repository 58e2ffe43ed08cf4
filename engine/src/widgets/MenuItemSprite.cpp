/*
 * Shows one of up to three child nodes according to whether the item is enabled and selected. The
 * image setters go through replaceImage, and state changes go through the base class and then
 * updateImages, which reads the flags the base has just set.
 */
#include "engine/MenuItemSprite.h"

namespace eng {

namespace {
constexpr int kNormalTag = 0x4E4F;
constexpr int kSelectedTag = 0x5345;
constexpr int kDisabledTag = 0x4449;
} // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return createRef<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItem::init(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is a reference to the member, so assigning it stores the new child. Setting the same
// node again returns early, since removing it first could destroy the node about to be added.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (slot == image) {
        return;
    }
    if (slot) {
        removeChild(slot, true);
    }
    slot = image;
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image, 0, tag);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // The size follows the normal image alone, so the touch area does not change when another
    // image is shown. A null image keeps the last size.
    if (normal_) {
        setContentSize(normal_->getContentSize());
    }
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, kSelectedTag);
}
void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, kDisabledTag);
}

void MenuItemSprite::updateImages() {
    // The normal image is the fallback: a disabled item without a disabled image shows it, as does
    // a selected one without a selected image.
    Node* shown = normal_;
    if (!enabled_ && disabled_) {
        shown = disabled_;
    } else if (enabled_ && selected_ && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* n : {normal_, selectedImage_, disabled_}) {
        if (n) {
            n->setVisible(n == shown);
        }
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImages();
}

void MenuItemSprite::setColor(Color3B c) {
    MenuItem::setColor(c);
    // Hidden images are coloured too, so a later change of state shows the same colour.
    for (Node* n : {normal_, selectedImage_, disabled_}) {
        if (n) {
            n->setColor(c);
        }
    }
}

} // namespace eng
