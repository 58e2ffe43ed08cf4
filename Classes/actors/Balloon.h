#pragma once

#include "actors/ActorLink.h"
#include "actors/ActorList.h"
#include "actors/ActorProperty.h"
#include "engine/Sprite.h"

#include <climits>

class Wall;

// A balloon (type 0) or a bubble (type 1) drifting by (`VX`, `VY`) points per frame. A balloon can be
// knocked like a question box and bursts, showing what it carries; a bubble pops when it catches a
// bird. Once a fan has moved it, it lives `lifeCircle` + 1 more seconds.
class Balloon : public eng::Sprite, public LinkTarget {
public:
    static constexpr int kLife = 9;

    static Balloon* create();
    bool init() override;

    ACTOR_PROPERTY(bool, droping, Droping, false)
    ACTOR_PROPERTY(bool, hitting, Hitting, false)
    ACTOR_PROPERTY(bool, died, Died, false)
    ACTOR_PROPERTY(int, lifeCircle, LifeCircle, kLife)
    ACTOR_PROPERTY(float, VX, VX, 0)
    ACTOR_PROPERTY(float, VY, VY, 0)

public:
    // What it carries, shown when it bursts (held; lives in the scene, not in the balloon).
    virtual eng::Node* getAccessory() const { return accessory_.get(); }
    virtual void setAccessory(eng::Node* node) { accessory_ = node; }
    virtual ActorList<Wall>* getWalls() const { return walls_.get(); }
    virtual void setWalls(ActorList<Wall>* walls) { walls_ = walls; }
    int getType() const { return type_; }
    // 0 balloon, 1 bubble; other values are only stored.
    void setType(int type);

    // One frame of drifting; true when its life has run out (the scene then removes it).
    bool tick();
    // Starts the life timer, the first time a fan moves it.
    void fan_move_start();
    void resetLiftCircle();
    bool isLifeTimerRunning() const { return lifeMark_ != INT_MIN; }
    // Knocked from `direction`; a bubble takes `node` (the bird) to its place and pops.
    void hitted(int direction, eng::Node* node);
    // One frame of rising while nothing holds it.
    void drop();
    void land();
    void boom();
    void direct_dispear(float index);

    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }
    float getRiseSpeed() const { return riseSpeed_; }
    eng::Sprite* getPicture() const { return picture_.get(); }

private:
    bool blockedHere() const;
    void finishHit();

    eng::RefPtr<eng::Sprite> size_;
    eng::RefPtr<eng::Sprite> picture_;
    eng::RefPtr<eng::Node> accessory_;
    ActorLink<ActorList<Wall>> walls_;
    int type_ = 0;
    int pushDirection_ = 0;
    float riseSpeed_ = 0;
    int lifeMark_ = INT_MIN;
};
