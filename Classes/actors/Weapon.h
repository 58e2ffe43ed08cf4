#pragma once

#include "actors/ActorLink.h"
#include "actors/ActorList.h"
#include "actors/ActorProperty.h"
#include "engine/Sprite.h"

#include <climits>

class Stair;
class Wall;
class Weapon;

using StairList = ActorList<Stair>;
using WallList = ActorList<Wall>;
using WeaponList = ActorList<Weapon>;
// The birds a blast can hurt; the first is the player.
using BirdList = ActorList<eng::Node>;

// A bomb lying on the stairs (or another prop the boss throws; the node's tag tells the kind). It
// falls until a stair holds it, counts down once it has landed and explodes 5 s later, or at once
// when it lands again, is knocked into a wall or the edge, or lands next to another bomb. The blast
// (radius 2.5 x its width) hurts the player, cracks and breaks stones, clears clouds and walls and
// sets off the bombs near it. A revivable bomb comes back elsewhere after 5.2 s.
//
// The stair that carries the bomb is its user object (held); the stair links back to the bomb
// without holding it.
class Weapon : public eng::Sprite, public LinkTarget {
public:
    // A bomb that explodes in turn when caught in a blast; other positive tags are simply destroyed.
    static constexpr int kChainBombTag = 1002;
    static constexpr float kPush = 80;

    static Weapon* create();
    bool init() override;

    ACTOR_PROPERTY(bool, droping, Droping, false)
    ACTOR_PROPERTY(bool, hitting, Hitting, false)
    ACTOR_PROPERTY(int, hitCount, HitCount, 5)
    ACTOR_PROPERTY(bool, blowing, Blowing, false)
    // Has landed once: the count-down runs.
    ACTOR_PROPERTY(bool, actived, Actived, false)
    // Whole seconds to the explosion.
    ACTOR_PROPERTY(int, blowUpCountDown, BlowUpCountDown, INT_MIN)
    ACTOR_PROPERTY(bool, hide, Hide, false)
    ACTOR_PROPERTY(bool, revivalable, Revivalable, false)
    ACTOR_PROPERTY(bool, noCountDown, NoCountDown, false)
    ACTOR_PROPERTY(eng::Vec2, pinPoint, PinPoint, eng::Vec2())
    ACTOR_PROPERTY(eng::Vec2, revivePoint, RevivePoint, eng::Vec2())

public:
    virtual StairList* getStairs() const { return stairs_.get(); }
    virtual void setStairs(StairList* list) { stairs_ = list; }
    virtual WallList* getWalls() const { return walls_.get(); }
    virtual void setWalls(WallList* list) { walls_ = list; }
    virtual WeaponList* getWeapons() const { return weapons_.get(); }
    virtual void setWeapons(WeaponList* list) { weapons_ = list; }
    virtual BirdList* getTargets() const { return targets_.get(); }
    virtual void setTargets(BirdList* list) { targets_ = list; }

    // Replaces the picture (placed higher, for props of other shapes).
    void initBomb(const char* picture);
    // Every frame; acts once per new whole second of the game clock.
    void tick();
    // Knocked by a bird that now moves in `direction`: the bomb goes the other way.
    void hitted(int direction);
    void drop();
    void land();
    void saveLand();
    void pinPosition();
    void blowUp();
    // Explodes and comes back on a column centre 2 to 4 rows below the top of the screen; `layerY`
    // is the y of the layer it lies in.
    void blowUpAndRevive(float layerY);
    void remove();
    void direct_dispear(float index);

    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }
    float getFallSpeed() const { return fallSpeed_; }
    eng::Sprite* getPicture() const { return picture_.get(); }
    float blastRadius() const { return 2.5f * getWidth(); }

private:
    void setPicture(const std::string& file, eng::Vec2 at);
    void explode();
    bool otherBombWithin(float distance, bool inclusive) const;
    bool touchesWall() const;
    void startBoom(std::function<void()> blast);
    void blast();
    void blastAndRevive();
    void blastStairsAndWalls(bool reviving);
    void forgetStair();
    void leavePlay();

    eng::RefPtr<eng::Sprite> size_;
    eng::RefPtr<eng::Sprite> picture_;
    ActorLink<StairList> stairs_;
    ActorLink<WallList> walls_;
    ActorLink<WeaponList> weapons_;
    ActorLink<BirdList> targets_;
    float fallSpeed_ = 0;
    int pushDirection_ = 0;
    int lastSecond_ = 0;
};
