#pragma once

#include "actors/ActorProperty.h"
#include "engine/Sprite.h"

// A block on a stair row that the bird bumps into and turns at. A bomb's blast fades it out for 5 s.
class Wall : public eng::Sprite {
public:
    static Wall* create();
    bool init() override;

    ACTOR_PROPERTY(int, level, Level, 0)
    // True while faded out.
    ACTOR_PROPERTY(bool, hide, Hide, false)
    // A half-height wall.
    ACTOR_PROPERTY(bool, half, Half, false)

public:
    void setWallHigh(bool half);
    // The bird hit it, moving in `direction` after the turn.
    void hitted(int direction);
    void fadeOut();
    void fadeIn();
    void direct_dispear(float index);

    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }
    bool isHitting() const { return hitting_; }
    eng::Sprite* getPicture() const { return picture_.get(); }

private:
    eng::RefPtr<eng::Sprite> size_;
    eng::RefPtr<eng::Sprite> picture_;
    bool hitting_ = false;
};
