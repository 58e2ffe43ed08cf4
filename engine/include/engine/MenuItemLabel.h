#pragma once

#include "engine/MenuItem.h"

namespace eng {

// A text button: any label node (LabelTTF, LabelBMFont). It grows to 1.2 times its scale while
// pressed and turns grey when disabled.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    using MenuItem::init;
    bool init(Node* label, Callback callback);

    void setLabel(Node* label);
    Node* getLabel() const { return label_; }
    void setDisabledColor(Color3B c) { disabledColor_ = c; }
    Color3B getDisabledColor() const { return disabledColor_; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    Node* label_ = nullptr; // a child of this item
    Color3B labelColor_;
    Color3B disabledColor_{126, 126, 126};
    float originalScale_ = 1;
};

} // namespace eng
