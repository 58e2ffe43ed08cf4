#pragma once

#include "engine/Sprite.h"

namespace eng {

// Shows part of a sprite by a percentage (0..100).
// Bar: the picture is cut along the axes whose change rate is 1 (0 keeps that axis whole), growing
// from the midpoint ((0, y) fills from the left, (1, y) from the right, (x, 0) from the bottom).
// Radial: a sweep around the midpoint, clockwise from twelve o'clock; reversed, counter-clockwise.
// A reversed bar fills from the opposite side.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return changeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) override;

    // The shown part in the picture's own fractions (0..1), for a bar; the outline of the shown
    // part for a radial sweep (first point: the centre).
    Rect barFractions() const;
    std::vector<Vec2> radialOutline() const;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
    bool reverse_ = false;
};

} // namespace eng
