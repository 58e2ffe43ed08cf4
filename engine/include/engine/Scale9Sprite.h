#pragma once

#include "engine/Sprite.h"

#include <string>

namespace eng {

// A picture stretched by nine slices: the corners keep their size, the edges stretch along one axis
// and the centre along both. Cap insets name the centre slice in picture pixels (x, y from the
// picture's top-left); an empty rectangle means the middle third. The content size is the drawn size.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& file, Rect capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, Rect capInsets = Rect());
    static Scale9Sprite* createWithSprite(Sprite* sprite, Rect capInsets = Rect());
    using Node::init;
    bool init(Sprite* sprite, Rect capInsets);

    void setCapInsets(Rect capInsets);
    Rect getCapInsets() const { return insets_; }
    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return size_; }
    Size getOriginalSize() const { return original_; }
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) override;

private:
    RefPtr<Sprite> sprite_;
    Rect insets_;
    Size original_;
};

} // namespace eng
