#pragma once

#include "actors/ActorLink.h"
#include "actors/ActorProperty.h"
#include "engine/Sprite.h"

// Which way a fan blows.
enum FanDirection {
    FAN_UP = 0,    // lifts the bird
    FAN_DOWN = 1,  // presses it down
    FAN_LEFT = 2,  // wind towards the left
    FAN_RIGHT = 3, // wind towards the right
};

// A blower in a stair's place (up and down) or at a column boundary (left and right). It is as big as
// a stair; its zone of effect is `fanRangeX` by `fanRangeY`, which the scene tests the birds against.
class Fan : public eng::Sprite, public LinkTarget {
public:
    static Fan* create();
    bool init() override;

    ACTOR_PROPERTY(float, fanRangeX, FanRangeX, 325)
    ACTOR_PROPERTY(float, fanRangeY, FanRangeY, 165)

public:
    // The picture of the current direction.
    virtual eng::Sprite* getImg() const { return picture_.get(); }
    // Builds the picture of the direction (a reused fan gets a new one).
    void setDirection(FanDirection d);
    FanDirection getDirection() const { return direction_; }
    // A doubled fan reaches twice as far and has wider side pictures; call before `setDirection`.
    void doubleFanRange();
    bool isDoubled() const { return doubled_; }
    void direct_dispear(float index);

    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }

private:
    eng::RefPtr<eng::Sprite> size_;
    eng::RefPtr<eng::Sprite> picture_;
    FanDirection direction_ = FAN_UP;
    bool doubled_ = false;
};
