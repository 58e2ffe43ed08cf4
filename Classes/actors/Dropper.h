#pragma once

#include "actors/ActorProperty.h"
#include "engine/Sprite.h"

// A health pack that a broken stone lets fall. It hops up when it appears and cannot be eaten
// until the hop is over.
class Dropper : public eng::Sprite {
public:
    static Dropper* create();
    bool init() override;

    ACTOR_PROPERTY(bool, droping, Droping, false)

public:
    void showup();
    bool canEat() const { return !busy_; }
    // One frame of falling.
    void drop();
    void land();
    void direct_dispear(float index);

    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }
    float getFallSpeed() const { return fallSpeed_; }
    eng::Sprite* getPicture() const { return picture_.get(); }

private:
    eng::RefPtr<eng::Sprite> size_;
    eng::RefPtr<eng::Sprite> picture_;
    float fallSpeed_ = 0;
    bool busy_ = true;
};
