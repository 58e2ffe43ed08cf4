#pragma once

#include "Animations/RoleAnimationLayer.h"
#include "Animations/RoleAnimationListener.h"
#include "actors/ActorLink.h"
#include "actors/Fan.h"
#include "actors/FatDto.h"

#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

#include <climits>
#include <string>
#include <vector>

class BirdSceneHost;
class Stair;

// What the bird's figure shows; the numbers are the run types of the bird's role layer.
enum class BirdDisplayState {
    FLY = 0,
    JUMP1 = 1,
    JUMP2 = 2,
    RUN = 3,
    DROP = 4,
    HIT = 5,
    STAND = 6,
    COOL_JUMP = 7,
};

// A plain value with a virtual getter and setter; these accessors are how scenes, agents and rogue
// items talk to the bird.
// clang-format off
#define BIRD_PROPERTY(Type, name, Name, initial)                                                             \
protected:                                                                                                   \
    Type name##_ = initial;                                                                                  \
public:                                                                                                      \
    virtual Type get##Name() const { return name##_; }                                                       \
    virtual void set##Name(Type value) { name##_ = value; }
// clang-format on

// The bird the player steers, and every computer-driven bird (NPC, friend, the second versus player).
//
// The bird keeps its motion state, figure, fat level, hit points and ability flags; it does not move
// itself. The play scenes integrate its position each frame from the values kept here (speeds in
// points per frame, accelerations in points per frame per frame, at 60 frames per second), test it
// against the world and call the moves below. Times are milliseconds of the game's millisecond clock
// unless a name says seconds.
class Bird : public eng::Sprite, public RoleAnimationListener {
public:
    static Bird* create();
    bool init() override;
    ~Bird() override;

    // Creation and figure. `initBird` must be called once after `create`; the scene is not owned.
    virtual void initBird(int bid, BirdSceneHost* scene);
    virtual void initAnimation();
    virtual void initAlterAnimation(int layoutId);
    // Destroys every figure and effect layer and stops the loop sounds; scenes call it before they end.
    virtual void destroyAnimations();
    BirdSceneHost* getScene() const { return scene_; }

    // Display states.
    virtual void stand();
    virtual void run();
    virtual void fly(bool withSound);
    virtual void drop(bool withSound);
    virtual void jump1();
    virtual void jump2();
    virtual void coolJump();
    virtual void slide();
    void jump1AnimationEnd() override;
    void jump2AnimationEnd() override;
    void hitAnimationEnd() override;
    void coolJumpAnimationEnd() override;
    // Shows RUN (this hides the node's in-the-scene test; ask a Node pointer for that).
    bool isRunning() const { return displayState_ == BirdDisplayState::RUN; }
    bool isJump1() const { return displayState_ == BirdDisplayState::JUMP1; }
    bool isCoolJumping() const { return displayState_ == BirdDisplayState::COOL_JUMP; }
    bool isDisplayStanding() const { return displayState_ == BirdDisplayState::STAND; }
    BirdDisplayState getDisplayState() const { return displayState_; }
    BirdDisplayState getPreviousDisplayState() const { return previousDisplayState_; }
    // The current figure; null before initBird and after destroyAnimations. The home figure is the
    // one made first, the alternate one the other uniform or the exchanged player.
    RoleAnimationLayer* getAnimation() const { return animation_.get(); }
    RoleAnimationLayer* getHomeAnimation() const { return homeAnimation_.get(); }
    RoleAnimationLayer* getAlterAnimation() const { return alterAnimation_.get(); }
    RoleAnimationLayer* getTransfigurationEffect() const { return transfigurationEffect_.get(); }

    // Input. touchBegan returns false when the bird refuses the touch.
    virtual bool touchBegan();
    virtual void touchEnd();

    // Moves.
    virtual void birdJump();
    virtual void birdSecJump();
    virtual void birdCoolJump(bool high);
    virtual void birdSpringDown();
    virtual void birdSpringDown_callback();
    virtual void birdHeavyDrop();
    virtual void birdReturnNormalDrop();
    virtual void birdAssault();
    virtual void birdAssaultStop();
    virtual void birdDazzled();
    virtual void birdSpeedDown(float factor);
    virtual void burn();
    virtual void fanJump(float power);
    virtual void fanDrop(bool bossFan);
    virtual void inVFan(float fanDirectionX);
    virtual void outVFan();
    virtual void hit();
    virtual void freezee();
    virtual void unfreezee(bool force);

    // Fat level (only the root bird, id 1, changes it).
    virtual void goFat();
    virtual void goSlim();
    virtual void updateFatLevel(bool fatter);
    int getFatLevel() const { return fatLevel_; }
    int getFatLevelMin() const { return fatLevelMin_; }
    int getFatLevelMax() const { return fatLevelMax_; }
    // Kept within the fat table (up to level 3) and not below the minimum.
    void setFatLevelMax(int v);
    // The row of the fat table for a level (0..3), or null outside it.
    FatDto* getFatDto(int level) const;
    float getWidth() const;
    float getHeight() const;

    // Hit points and damage.
    virtual void setMaxHp(int value, bool alsoHp);
    int getMaxHp() const { return maxHp_; }
    void plusMaxHpBy(int n);
    void reduceMaxHpBy(int n);
    // The recovery sound (when sound is on) and sparkle, at the centre of the bird.
    void showRecovery();
    // The scale a rogue item gives the whole bird (figure, bubble and hit box).
    void setBodyScale(float scale) { setScale(scale); }
    virtual void damaged();
    virtual void undamaged(bool force);
    virtual void invincible();
    virtual bool isInvincible() const { return invincibleTicks_ > 0; }
    int getInvincibleTicks() const { return invincibleTicks_; }
    float getDamageTimeLeft() const { return damageTimeLeft_; }
    float getFreezeTimeLeft() const { return freezeTimeLeft_; }
    // A bar showing hp / maxHp, kept up to date by tick; attached by a scene, null by default.
    void setHpBar(eng::ProgressTimer* bar) { hpBar_ = bar; }
    eng::ProgressTimer* getHpBar() const { return hpBar_.get(); }

    // Looks.
    virtual void faceRight();
    virtual void faceLeft();
    bool isFacingLeft() const { return facingLeft_; }
    virtual void switchUniform();
    virtual void switchPlayer(int layoutId);
    virtual void reversePlayer();
    virtual void setNpcActived(bool actived);
    virtual bool getNpcActived() const { return npcActived_; }
    virtual void displayTrackEffect(bool cannon);
    int getSwitchTicks() const { return switchTicks_; }

    // Per frame and per round.
    virtual void tick();
    virtual void tickInFreeze();
    virtual void roundRougeItemRefresh();
    virtual void finalCountTime();

    // Sound. A one-shot effect (when sound is on); the loop of the current state, if it has one and
    // it is not playing (after the scene stopped the loops); the loops stopped, paused, resumed.
    virtual void playSoundEffect(const std::string& path);
    virtual void playSoundEffect();
    virtual void stopSoundEffects();
    virtual void pauseSoundEffects();
    virtual void resumeSoundEffects();
    unsigned getFlyLoopSound() const { return flyLoopSound_; }
    unsigned getRunLoopSound() const { return runLoopSound_; }

    // The stairs the scenes keep on the bird: the one it stands on, the one it came from, the last
    // plain cloud or stone, and the one an agent aims at. Links, not owners: a stair that leaves play
    // is let go by itself, and `lostCurrentStair` tells the stair test that the bird's floor is gone.
    virtual Stair* getCurrentStair() const;
    virtual void setCurrentStair(Stair* stair);
    bool lostCurrentStair() const { return currentStair_.lost(); }
    virtual Stair* getLastStair() const;
    virtual void setLastStair(Stair* stair);
    virtual Stair* getLastNormalStair() const;
    virtual void setLastNormalStair(Stair* stair);
    virtual Stair* getNextStair() const;
    virtual void setNextStair(Stair* stair);

    // The fans the bird is inside, kept by the scenes.
    std::vector<eng::RefPtr<Fan>>& getInFans() { return inFans_; }

    virtual eng::Sprite* getBubble() const { return bubble_.get(); }
    virtual void setBubble(eng::Sprite* s) { bubble_ = s; }
    virtual RoleAnimationLayer* getYuki() const { return yuki_.get(); }
    virtual void setYuki(RoleAnimationLayer* n) { yuki_ = n; }
    virtual RoleAnimationLayer* getBurnEffect() const { return burnEffect_.get(); }
    virtual void setBurnEffect(RoleAnimationLayer* n) { burnEffect_ = n; }
    // The bird this one's slash aims at; not owned (the scene clears it when that bird leaves play).
    virtual Bird* getSlashTarget() const { return slashTarget_; }
    virtual void setSlashTarget(Bird* b) { slashTarget_ = b; }

    // Motion.
    BIRD_PROPERTY(int, state, State, 1)
    BIRD_PROPERTY(float, runVX, RunVX, 5.0f)
    BIRD_PROPERTY(float, flyVX, FlyVX, 3.0f)
    BIRD_PROPERTY(float, directionX, DirectionX, 1.0f)
    BIRD_PROPERTY(float, directionY, DirectionY, -1.0f)
    BIRD_PROPERTY(float, flyVY0, FlyVY0, 10.0f)
    BIRD_PROPERTY(float, flyVY1, FlyVY1, 1.0f)
    BIRD_PROPERTY(float, flyVY, FlyVY, 0.0f)
    BIRD_PROPERTY(float, AY0, AY0, 0.5f)
    BIRD_PROPERTY(float, AY, AY, 0.5f)
    BIRD_PROPERTY(bool, flying, Flying, true)
    BIRD_PROPERTY(bool, secJump, SecJump, false)
    BIRD_PROPERTY(bool, triJump, TriJump, false)
    BIRD_PROPERTY(bool, hold, Hold, false)
    BIRD_PROPERTY(bool, spring, Spring, false)
    BIRD_PROPERTY(bool, springDangerZone, SpringDangerZone, false)
    BIRD_PROPERTY(int, fanned, Fanned, 0)
    BIRD_PROPERTY(bool, fanThrough, FanThrough, false)
    BIRD_PROPERTY(bool, bossFanThrough, BossFanThrough, false)
    BIRD_PROPERTY(bool, isVFan, IsVFan, false)
    BIRD_PROPERTY(float, fanX, FanX, 0.0f)
    BIRD_PROPERTY(float, fanY, FanY, 0.0f)
    BIRD_PROPERTY(float, preFlyVy, PreFlyVy, 0.0f)
    BIRD_PROPERTY(bool, isAssault, IsAssault, false)
    BIRD_PROPERTY(bool, preAssault, PreAssault, false)
    BIRD_PROPERTY(bool, preHeavyDrop, PreHeavyDrop, false)
    BIRD_PROPERTY(int, heavyDropSequnce, HeavyDropSequnce, 0)
    BIRD_PROPERTY(bool, sliding, Sliding, false)
    BIRD_PROPERTY(bool, dazzled, Dazzled, false)
    BIRD_PROPERTY(bool, paused, Paused, false)
    BIRD_PROPERTY(bool, freeze, Freeze, false)
    BIRD_PROPERTY(bool, burned, Burned, false)
    BIRD_PROPERTY(bool, boost, Boost, false)
    BIRD_PROPERTY(bool, died, Died, false)
    BIRD_PROPERTY(bool, dangerHit, DangerHit, false)
    BIRD_PROPERTY(bool, reverse, Reverse, false)
    BIRD_PROPERTY(bool, blackHole, BlackHole, false)

    // Abilities and statistics (speed bonuses: effective speed = base x (1 + bonus)).
    BIRD_PROPERTY(int, hp, Hp, 0)
    BIRD_PROPERTY(int, attack, Attack, 0)
    BIRD_PROPERTY(int, attackR, AttackR, 0)
    BIRD_PROPERTY(int, defence, Defence, 0)
    BIRD_PROPERTY(int, jumpCount, JumpCount, 0)
    BIRD_PROPERTY(float, jumpPower, JumpPower, 0.0f)
    BIRD_PROPERTY(float, runSpeed, RunSpeed, 0.0f)
    BIRD_PROPERTY(float, flySpeed, FlySpeed, 0.0f)
    BIRD_PROPERTY(int, defaultCoins, DefaultCoins, 0)
    BIRD_PROPERTY(float, coinRate, CoinRate, 0.0f)
    BIRD_PROPERTY(float, crystalRate, CrystalRate, 0.0f)
    BIRD_PROPERTY(float, scrollSpeed, ScrollSpeed, 0.0f)
    BIRD_PROPERTY(bool, canFly, CanFly, true)
    BIRD_PROPERTY(bool, canDoubleJump, CanDoubleJump, false)
    BIRD_PROPERTY(bool, canTribleJump, CanTribleJump, false)
    BIRD_PROPERTY(bool, oneRoundDj, OneRoundDj, false)
    BIRD_PROPERTY(bool, throughStone, ThroughStone, false)
    BIRD_PROPERTY(bool, noSpring, NoSpring, false)
    BIRD_PROPERTY(bool, breakStone, BreakStone, false)
    BIRD_PROPERTY(bool, notHurtNpc, NotHurtNpc, false)
    BIRD_PROPERTY(bool, damaging, Damaging, false)
    BIRD_PROPERTY(bool, avoidBombDamage, AvoidBombDamage, false)
    BIRD_PROPERTY(bool, avoidGroundDamage, AvoidGroundDamage, false)
    BIRD_PROPERTY(bool, avoidNpcDamage, AvoidNpcDamage, false)
    BIRD_PROPERTY(bool, rDoubleCoin, RDoubleCoin, false)
    BIRD_PROPERTY(int, startLevel, StartLevel, 0)
    BIRD_PROPERTY(int, shellId, ShellId, 0)
    BIRD_PROPERTY(bool, slash, Slash, false)
    BIRD_PROPERTY(bool, goldFinger, GoldFinger, false)
    BIRD_PROPERTY(bool, vampire, Vampire, false)
    BIRD_PROPERTY(bool, doubleCrystal, DoubleCrystal, false)
    BIRD_PROPERTY(bool, shadowKick, ShadowKick, false)
    BIRD_PROPERTY(bool, upperFist, UpperFist, false)
    BIRD_PROPERTY(bool, miner, Miner, false)
    BIRD_PROPERTY(bool, spliter, Spliter, false)
    BIRD_PROPERTY(bool, yukihime, Yukihime, false)
    BIRD_PROPERTY(bool, monster, Monster, false)
    BIRD_PROPERTY(bool, switcher, Switcher, true)
    BIRD_PROPERTY(int, bombBlowCount, BombBlowCount, 0)
    BIRD_PROPERTY(bool, immuneSkill, ImmuneSkill, false)
    BIRD_PROPERTY(bool, exchanging, Exchanging, false)
    BIRD_PROPERTY(bool, birdCannonFire, BirdCannonFire, false)
    BIRD_PROPERTY(int, bid, Bid, 0)
    BIRD_PROPERTY(int, bidAlt, BidAlt, -1)
    BIRD_PROPERTY(int, score, Score, 0)

    // Counters (flyTime and runTime in milliseconds).
    BIRD_PROPERTY(int, secJumpCount, SecJumpCount, 0)
    BIRD_PROPERTY(long, flyTime, FlyTime, 0)
    BIRD_PROPERTY(long, runTime, RunTime, 0)
    BIRD_PROPERTY(int, longJumpCount, LongJumpCount, 0)
    BIRD_PROPERTY(int, springJumpCount, SpringJumpCount, 0)
    BIRD_PROPERTY(int, heavySpringJumpCount, HeavySpringJumpCount, 0)
    BIRD_PROPERTY(int, morphCount, MorphCount, -1)
    BIRD_PROPERTY(int, beSlimCount, BeSlimCount, 0)
    BIRD_PROPERTY(int, beFatCount, BeFatCount, -1)
    BIRD_PROPERTY(int, hitStoneCount, HitStoneCount, 0)
    BIRD_PROPERTY(int, killNpc, KillNpc, 0)
    BIRD_PROPERTY(int, eatHpRecoverAll, EatHpRecoverAll, 0)
    BIRD_PROPERTY(int, trackUpLastScore, TrackUpLastScore, 0)
    BIRD_PROPERTY(int, trackUpPerScore, TrackUpPerScore, 50)

protected:
    // The one clock (milliseconds; wraps, so only differences are used).
    static int now();
    static int elapsedSince(int then);
    static bool soundOn();

    void setDisplayState(BirdDisplayState next);
    void accountTime();
    void startLoop(unsigned& loop, const char* path);
    void stopLoop(unsigned& loop);
    void enterSoundOf(BirdDisplayState s);
    void refreshFatSpeeds();
    void leaveStair();
    void faceByDirection();
    void swapFigures();
    bool tenthStepDue();
    void showHpPercent();
    void tickUniformSwitch();
    void tickSlideAndDaze();
    void tickHeavyBird();
    void tickTrack();

    // The figure: a role layer made from "material/b<layoutId>.ccbi", placed on the body, telling
    // this bird the ends of its jumps and added as a child.
    RoleAnimationLayer* createFigure(int layoutId);
    static void runFigure(RoleAnimationLayer* figure, BirdDisplayState s);
    static void destroyFigure(eng::RefPtr<RoleAnimationLayer>& figure);
    eng::Vec2 figureTrackWorldPosition() const;
    eng::Vec2 bodyPosition() const;

    BirdSceneHost* scene_ = nullptr; // not owned: the scene owns the bird
    BirdDisplayState displayState_ = BirdDisplayState::STAND;
    BirdDisplayState previousDisplayState_ = BirdDisplayState::STAND;

    int fatLevel_ = 1;
    int fatLevelMin_ = 1;
    int fatLevelMax_ = 2;
    std::vector<eng::RefPtr<FatDto>> fatTable_;

    int maxHp_ = 0;
    int invincibleTicks_ = 0;
    float damageTimeLeft_ = 0;
    float freezeTimeLeft_ = 0;
    int damageStepTime_ = 0;
    int freezeStepTime_ = 0;

    eng::RefPtr<eng::Sprite> bodySprite_;
    eng::RefPtr<RoleAnimationLayer> animation_;
    eng::RefPtr<RoleAnimationLayer> homeAnimation_;
    eng::RefPtr<RoleAnimationLayer> alterAnimation_;
    eng::RefPtr<RoleAnimationLayer> transfigurationEffect_;
    eng::RefPtr<eng::ProgressTimer> hpBar_;
    eng::RefPtr<eng::Sprite> bubble_;
    eng::RefPtr<RoleAnimationLayer> yuki_;
    eng::RefPtr<RoleAnimationLayer> burnEffect_;
    Bird* slashTarget_ = nullptr;

    ActorLink<Stair> currentStair_;
    ActorLink<Stair> lastStair_;
    ActorLink<Stair> lastNormalStair_;
    ActorLink<Stair> nextStair_;
    std::vector<eng::RefPtr<Fan>> inFans_;

    int holdStartTime_ = INT_MAX;
    float assaultLastX_ = -1.0f;
    float assaultDistanceLeft_ = 0;
    int switchTicks_ = 0;
    int slideTicks_ = 10;
    int dazzleTicks_ = 4;
    int tenthStepTime_ = 0;
    int flyStartTime_ = 0;
    int runStartTime_ = 0;
    unsigned flyLoopSound_ = 0;
    unsigned runLoopSound_ = 0;
    int trackTicks_ = 0;
    int trackInterval_ = 4;
    bool facingLeft_ = false;
    bool npcActived_ = false;
};

#undef BIRD_PROPERTY
