/*
 * Makes a menu item out of one label node, which grows while pressed and changes colour while
 * disabled. The scale and colour to return to are saved when the state changes, so the base class
 * calls must come after the tests on the old state.
 */
#include "engine/MenuItemLabel.h"

namespace eng {

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    return createRef<MenuItemLabel>(label, std::move(callback));
}

bool MenuItemLabel::init(Node* label, Callback callback) {
    MenuItem::init(std::move(callback));
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label_) {
        removeChild(label_, true);
    }
    label_ = label;
    if (label_) {
        label_->setAnchorPoint({0, 0});
        label_->setPosition(0, 0);
        addChild(label_);
        labelColor_ = label_->getColor();
        setContentSize(label_->getContentSize());
    }
}

void MenuItemLabel::activate() {
    if (enabled_) {
        setScale(originalScale_);
    }
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!enabled_) {
        return;
    }
    // Saved on the first call only: a repeated call would otherwise take 1.2 as the original and
    // grow the item to 1.44.
    if (!selected_) {
        originalScale_ = getScale();
    }
    MenuItem::selected();
    setScale(originalScale_ * 1.2f);
}

void MenuItemLabel::unselected() {
    if (enabled_ && selected_) {
        setScale(originalScale_);
    }
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool on) {
    if (enabled_ != on && label_) {
        if (!on) {
            // Saved at the moment of disabling, so a colour given to the label since it was set
            // comes back on enabling.
            labelColor_ = label_->getColor();
        }
        label_->setColor(on ? labelColor_ : disabledColor_);
    }
    MenuItem::setEnabled(on);
}

} // namespace eng
