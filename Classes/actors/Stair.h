#pragma once

#include "actors/ActorLink.h"
#include "actors/ActorProperty.h"
#include "engine/Sprite.h"

#include <climits>

class Balloon;
class Coin;
class Fan;
class Jelly;
class Weapon;
namespace eng {
class FiniteTimeAction;
}

// Stair states: what kind of cloud a stair is (the value of `getState`).
enum StairState {
    STAIR_EMPTY = 0,     // no picture; also a stair that has vanished for a while
    STAIR_NORMAL = 1,    // ordinary cloud
    STAIR_MOVE_TURN = 2, // moving cloud that turns at the screen edges
    STAIR_MOVE_WRAP = 3, // moving cloud that wraps around the screen
    STAIR_SPRING = 4,
    STAIR_STONE = 5,     // blocks the bird from below
    STAIR_DISAPPEAR = 6, // melts when the bird stands on it
    STAIR_STICK = 7,     // stick gate
    STAIR_REMOVED = 8,   // swept out of the scene
};

// One cloud platform: 160 x 10 points, centred at column x 160 + 80. Its kind (state) decides its
// picture and how it reacts to the bird; moving clouds move themselves in `tick`. The coin, monster,
// balloon, bomb or fan on the stair are linked, not owned: a link clears itself when that actor goes.
// Positions of pictures are in the stair's own space, where the hidden base sprite sits at (80, 5).
class Stair : public eng::Sprite, public LinkTarget {
public:
    static constexpr float kWidth = 160;
    static constexpr float kHeight = 10;
    static constexpr int kStopSignTag = 100;

    static Stair* create();
    bool init() override;

    void initStair(int column, float y, int stairType);

    ACTOR_PROPERTY(int, stairType, StairType, 0)
    ACTOR_PROPERTY(int, direction, Direction, 1)
    // 0: move by `moveVX`; n > 0: move 2^(n-1) points per frame.
    ACTOR_PROPERTY(int, speedShift, SpeedShift, 0)
    // Points per frame.
    ACTOR_PROPERTY(float, moveVX, MoveVX, 0)
    ACTOR_PROPERTY(bool, stickRotating, StickRotating, false)
    ACTOR_PROPERTY(bool, stickOpen, StickOpen, false)
    ACTOR_PROPERTY(bool, stickTrap, StickTrap, false)
    // Side of the gate's hinge: +1 right, -1 left.
    ACTOR_PROPERTY(int, stickDirection, StickDirection, -1)
    ACTOR_PROPERTY(bool, unDefeat, UnDefeat, false)
    ACTOR_PROPERTY(bool, createABomb, CreateABomb, false)
    ACTOR_PROPERTY(int, resources, Resources, 1)
    ACTOR_PROPERTY(int, HPs, HPs, 1)
    ACTOR_PROPERTY(int, hitCount, HitCount, 0)
    ACTOR_PROPERTY(bool, magma, Magma, false)

public:
    // The cloud picture of the current state, and the parts of a stick gate.
    virtual eng::Sprite* getImg() const { return img_.get(); }
    virtual void setImg(eng::Sprite* img) { img_ = img; }
    virtual eng::Sprite* getStick() const { return stick_.get(); }
    virtual eng::Sprite* getAngleIron() const { return angleIron_.get(); }
    virtual eng::Sprite* getWall() const { return wall_.get(); }

    // What stands on the stair (not owned).
    virtual Coin* getCCoin() const;
    virtual void setCCoin(Coin* c);
    virtual Jelly* getJJelly() const;
    virtual void setJJelly(Jelly* j);
    virtual Balloon* getBBalloon() const;
    virtual void setBBalloon(Balloon* b);
    virtual Weapon* getWWeapon() const;
    virtual void setWWeapon(Weapon* w);
    Fan* getFFan() const;
    // The fan takes the stair's place: the cloud picture is hidden (clearing the fan leaves the
    // picture to the next setState).
    void setFFan(Fan* fan);

    int getId() const { return id_; }
    void setId(int id) { id_ = id; }
    int getTotalId() const { return totalId_; }
    void setTotalId(int id) { totalId_ = id; }
    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }

    int getState() const { return state_; }
    // Stores the state and builds its picture; setting a state again draws it anew.
    void setState(int state);
    bool isColorCloud() const { return colorCloud_; }
    void setColorCloud(bool on);

    // Once per frame from the scene's stair loop.
    void tick();

    // The bird landed on or bumped the stair; true when a spring fired.
    bool shake(bool spring);
    // The bird hit a stone from below.
    void block();
    void stickOpen();
    void stickClose();
    // A boss takes aim at the stair: the aim mark closes in after `delay` seconds.
    void aimmed(float delay);

    // Vanishing: the node stays; its state is 0 while it is gone and comes back with `fadeIn`.
    void fadeOut();
    void meltDown();
    void blowAway();
    void fadeIn();
    // Fades the picture in after n x 0.02 s (rows appearing one after another).
    void fadeInDelay(int n);
    // Leaves the scene after index x 0.1 s (state 8).
    void direct_dispear(float index);
    // The stair is out of play (released, or swept off the field): every link to it, a bird's or a
    // coin's, lets go and reports it lost, while the stair itself may still sink away on screen.
    void leavePlay() { cutLinks(); }

    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }
    // The gate's blocking point in `node`'s space; (0, 0) without a gate.
    eng::Vec2 getWallPointPosOfNode(eng::Node* node) const;

    // Replaces the cloud picture's file (stone cracks, a broken stone's return).
    void changeImg(const std::string& file);
    eng::Sprite* getAimMark() const { return aimMark_.get(); }
    // The spring compression start time (INT_MIN when none runs), and whether a shake or a
    // melt-down is running.
    int getSpringStartTime() const { return springStart_; }
    bool isShaking() const { return shaking_; }
    bool isBusy() const { return busy_; }
    float getHomeY() const { return homeY_; }
    // The state (and magma flag) a vanished stair comes back with.
    int getSavedState() const { return savedState_; }

    // The effect layer destroyed with the stair.
    void setEffectLayer(eng::Node* layer);

    ~Stair() override;

private:
    eng::Vec2 basePosition() const;
    void removeImg();
    void buildPicture(int state);
    void buildStickGate();
    void removeStickGate();
    void settle(eng::FiniteTimeAction* first, std::function<void()> then);
    bool vanishable() const;
    void saveState();

    eng::RefPtr<eng::Sprite> base_;
    eng::RefPtr<eng::Sprite> img_;
    eng::RefPtr<eng::Sprite> stick_, angleIron_, wall_;
    eng::RefPtr<eng::Sprite> aimMark_;
    eng::RefPtr<eng::Node> effectLayer_;
    ActorLink<Coin> coin_;
    ActorLink<Jelly> jelly_;
    ActorLink<Balloon> balloon_;
    ActorLink<Weapon> weapon_;
    ActorLink<Fan> fan_;

    int id_ = 0, totalId_ = 0, level_ = 0;
    int state_ = 0;
    bool colorCloud_ = false;
    int savedState_ = 0;
    bool savedMagma_ = false;
    float homeY_ = 0;
    bool busy_ = false;
    bool shaking_ = false;
    int springStart_ = INT_MIN;
};
