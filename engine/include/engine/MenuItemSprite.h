#pragma once

#include "engine/MenuItem.h"

namespace eng {

// A button drawn with one of three nodes: normal, selected (while pressed) and disabled. A missing
// selected or disabled picture falls back to the normal one. The content size is the normal picture's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback = nullptr);
    using MenuItem::init;
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    void setColor(Color3B c) override;

protected:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImages();

    Node* normal_ = nullptr; // children of this item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

} // namespace eng
