/*
 * Draws a picture cut into a grid of three by three, so that it can be resized while its corners
 * keep their size. original_ is the picture's own size and fixes where the cuts fall, while the
 * content size says how large the result is. draw works out the cut lines in both and joins them
 * into one mesh.
 */
#include "engine/Scale9Sprite.h"

#include "engine/Renderer.h"

#include <algorithm>

namespace eng {

Scale9Sprite* Scale9Sprite::create(const std::string& file, Rect capInsets) {
    return createWithSprite(Sprite::create(file), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, Rect capInsets) {
    return createWithSprite(Sprite::createWithSpriteFrameName(name), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSprite(Sprite* sprite, Rect capInsets) {
    return createRef<Scale9Sprite>(sprite, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, Rect capInsets) {
    // draw uses sprite_ without a null test, so a missing sprite has to fail here.
    if (!sprite) {
        return false;
    }
    anchor_ = {0.5f, 0.5f};
    sprite_ = sprite;
    // Must be set before setCapInsets, which derives its default from it.
    original_ = sprite->pictureRect().size;
    setCapInsets(capInsets);
    setContentSize(original_);
    return true;
}

void Scale9Sprite::setCapInsets(Rect capInsets) {
    // Empty insets stand for the middle third: a 30 by 30 picture gets a centre of 10 by 10
    // starting at (10, 10).
    if (capInsets.size.width <= 0 || capInsets.size.height <= 0) {
        capInsets =
            Rect(original_.width / 3, original_.height / 3, original_.width / 3, original_.height / 3);
    }
    insets_ = capInsets;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    if (!sprite_->getTexture() || opacity == 0 || original_.width <= 0 || original_.height <= 0) {
        return;
    }
    float pw = original_.width, ph = original_.height;
    float left = std::clamp(insets_.minX(), 0.0f, pw);
    float right = std::clamp(pw - insets_.maxX(), 0.0f, pw);
    // The insets count y downwards from the top of the picture, whereas the grid below counts
    // upwards. With height 30, y 5 and inset height 15, top is 5 and bottom 10.
    float top = std::clamp(insets_.minY(), 0.0f, ph);
    float bottom = std::clamp(ph - insets_.maxY(), 0.0f, ph);
    float w = size_.width, h = size_.height;
    // Smaller than its corners: the corners shrink together.
    float sx = left + right > w && left + right > 0 ? w / (left + right) : 1.0f;
    float sy = top + bottom > h && top + bottom > 0 ? h / (top + bottom) : 1.0f;
    // xs and ys are cuts in the drawn size, fxs and fys the same cuts as fractions of the picture.
    // A picture 30 wide with caps of 10, drawn 100 wide, has xs 0, 10, 90, 100 and fxs 0, 1/3,
    // 2/3, 1.
    float xs[4] = {0, left * sx, w - right * sx, w};
    float ys[4] = {0, bottom * sy, h - top * sy, h};
    float fxs[4] = {0, left / pw, (pw - right) / pw, 1};
    float fys[4] = {0, bottom / ph, (ph - top) / ph, 1};
    Color3B sc = sprite_->getColor();
    Color4B c{uint8_t(unsigned(color.r) * sc.r / 255), uint8_t(unsigned(color.g) * sc.g / 255),
              uint8_t(unsigned(color.b) * sc.b / 255), opacity};
    Vertex v[16];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            v[j * 4 + i] = {toWorld.apply({xs[i], ys[j]}), sprite_->texCoordAt(fxs[i], fys[j]), c};
        }
    }
    // Nine cells of two triangles need 54 indices. Rows are four vertices apart, so the centre
    // cell, with a = 5, uses 5, 6, 10 and 5, 10, 9.
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            int a = j * 4 + i;
            int quad[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
            std::copy(quad, quad + 6, idx + n);
            n += 6;
        }
    }
    renderer.drawTriangles(sprite_->getTexture(), v, 16, idx, size_t(n));
}

} // namespace eng
