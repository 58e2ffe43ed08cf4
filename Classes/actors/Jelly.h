#pragma once

#include "actors/ActorLink.h"
#include "actors/ActorList.h"
#include "actors/ActorProperty.h"
#include "engine/Sprite.h"

class Wall;

// The question box: the bird knocks it one column sideways (back again when a wall or the edge is
// in the way, which costs one of its hit counts); it falls when nothing holds it and breaks when it
// lands, giving up the item it holds. Positions of its views are in its own space.
class Jelly : public eng::Sprite, public LinkTarget {
public:
    static constexpr float kPush = 80;
    static constexpr float kBoxOpacity = 175;

    static Jelly* create();
    bool init() override;

    ACTOR_PROPERTY(bool, droping, Droping, false)
    ACTOR_PROPERTY(bool, hitting, Hitting, false)
    ACTOR_PROPERTY(int, hitCount, HitCount, 3)
    ACTOR_PROPERTY(bool, hide, Hide, false)
    ACTOR_PROPERTY(eng::Vec2, pinPoint, PinPoint, eng::Vec2())

public:
    virtual ActorList<Wall>* getWalls() const { return walls_.get(); }
    virtual void setWalls(ActorList<Wall>* walls) { walls_ = walls; }
    // The item record it holds (its picture is shown inside the box).
    virtual eng::Ref* getAccessory() const { return accessory_.get(); }
    virtual void setAccessory(eng::Ref* item);

    // Knocked by a bird that now moves in `direction`: the box goes the other way.
    void hitted(int direction);
    // One frame of falling.
    void drop();
    // Landed after a fall: breaks and leaves the scene.
    void land();
    // Came to rest on a stair.
    void saveLand();
    void pinPosition();
    void fadeOut();
    void fadeIn();
    void direct_dispear(float index);

    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }
    float getFallSpeed() const { return fallSpeed_; }
    eng::Sprite* getBox() const { return box_.get(); }
    eng::Node* getHitEffect() const { return hitEffect_.get(); }

private:
    bool blockedHere() const;
    void pushOn();
    void finishHit();

    eng::RefPtr<eng::Sprite> size_;
    eng::RefPtr<eng::Sprite> box_;
    eng::RefPtr<eng::Node> hitEffect_;
    eng::RefPtr<eng::Node> accessoryEffect_;
    ActorLink<ActorList<Wall>> walls_;
    eng::RefPtr<eng::Ref> accessory_;
    int pushDirection_ = 0;
    bool bounced_ = false;
    float fallSpeed_ = 0;
};
