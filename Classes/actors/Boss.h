#pragma once

#include "actors/ActorLink.h"
#include "actors/ActorProperty.h"
#include "actors/Weapon.h"
#include "data/BossDto.h"
#include "data/CommonDto.h"
#include "data/PattenDto.h"

#include "engine/Sprite.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Bird;
class BossSceneHost;
class Bullet;
class RoleAnimationLayer;
class ActorSceneHost;
class Stair;
namespace eng {
class FiniteTimeAction;
}

// The boss kinds; a stage file's boss id names one (`bossTypeForId`), any other id gives 0.
enum BossType {
    BOSS_UNKNOWN = 0,
    BOSS_MONKEY = 1,
    BOSS_MONKEY_PROTOTYPE_1 = 2,
    BOSS_KABA = 3,
    BOSS_DRAGON = 4,
};

enum BossStatus {
    BOSS_WAIT = 2,      // placed, waiting to be engaged (after creation and after each lost point)
    BOSS_TRACE = 3,     // moving to a new hovering point
    BOSS_ENGAGED = 4,   // in the fight, idle between attacks
    BOSS_LEAVE = 5,     // flying off after a lost point
    BOSS_ATTACK = 6,    // an attack is running
    BOSS_PARALYSED = 7, // stunned
    BOSS_HURT = 8,      // reacting to a hit
    BOSS_DIE = 9,       // dying or dead
};

BossType bossTypeForId(const char* id);

// The large enemy of the climb. The monkey hovers at the top of the screen, throws bananas (phase 1),
// coconuts (phase 2) and bombs (phase 3) at the stairs its pattern marks, swings down on a ladder
// from phase 3 on, and in its last phase sweeps the screen while two cannons at the bottom fire the
// bombs the bird knocks into them, and at last the bird itself. A bird hits it from below; every
// third hit (sixth in the last phase) costs it the hit's damage, and it flies off and comes back to
// be engaged again; at 0 hit points it dies and posts "boss_over". The phase follows the hit points.
// The stage bosses (the monkey prototype, the hippo, the dragon) use the same statuses and are driven
// by their scene through `trace`, `attack`, `paralysed`, `drill` and the dragon's actions.
//
// The boss is a child of the scene's world (play) layer; "top" is the screen height minus that
// layer's y, the world height of the screen's upper edge. World units, seconds.
class Boss : public eng::Sprite {
public:
    static constexpr float kMonkeyHp = 12;
    static constexpr float kOtherHp = 10;
    static constexpr int kHitsPerDamage = 3;
    static constexpr int kHitsPerDamageLastPhase = 6;
    static constexpr float kFieldWidth = 640;
    static constexpr float kRow = 80;
    // Where a shown look plays: the layouts' "action" sequence.
    static constexpr int kActionRun = 8;

    static Boss* create();
    bool init() override;
    ~Boss() override;

    // Sets the type and looks, places the boss by `position` and `facing` and gives it its hit points
    // and first cool-down, waiting.
    void initBoss(BossType type, eng::Vec2 position, eng::Vec2 facing);

    ACTOR_PROPERTY(int, phase, Phase, 1)
    ACTOR_PROPERTY(int, phaseType, PhaseType, 0)
    ACTOR_PROPERTY(float, hp, Hp, 0)
    // Seconds until the scene may pick the next move (types that use it).
    ACTOR_PROPERTY(float, coolDown, CoolDown, 0)
    ACTOR_PROPERTY(bool, engaging, Engaging, false)
    ACTOR_PROPERTY(bool, phaseShift, PhaseShift, false)
    ACTOR_PROPERTY(bool, needLeave, NeedLeave, false)
    // The ladder: 0 off it, 1 climbing on, 2 swinging forward, 3 swinging back.
    ACTOR_PROPERTY(int, swing, Swing, 0)
    // The warning of this encounter has been shown.
    ACTOR_PROPERTY(bool, caution, Caution, false)
    ACTOR_PROPERTY(bool, firstMoved, FirstMoved, false)
    ACTOR_PROPERTY(unsigned, loopSoundEffect, LoopSoundEffect, 0)
    // Immune to hits (while it warns and throws).
    ACTOR_PROPERTY(bool, superArmor, SuperArmor, false)
    ACTOR_PROPERTY(bool, firstAttack, FirstAttack, false)
    // The hippo jumps a second time.
    ACTOR_PROPERTY(bool, kabaOkawari, KabaOkawari, false)

public:
    // The birds its bombs hurt (the first is the player), and the scene's weapon list (shared).
    virtual BirdList* getTargets() const { return targets_.get(); }
    virtual void setTargets(BirdList* list) { targets_ = list; }
    virtual WeaponList* getWeapons() const { return weapons_.get(); }
    virtual void setWeapons(WeaponList* list) { weapons_ = list; }
    // The stair pattern on the screen; a new pattern forgets the stairs of the last one's targets.
    virtual PattenDto* getCurPatten() const { return curPatten_.get(); }
    virtual void setCurPatten(PattenDto* patten);
    // The stair laid for a boss target of the current pattern (linked; null once it left play).
    void setTargetStair(const CommonDto* target, Stair* stair);
    Stair* getTargetStair(const CommonDto* target) const;
    virtual eng::Node* getPlatform() const { return platform_.get(); }
    virtual void setPlatform(eng::Node* node) { platform_ = node; }
    virtual BossDto* getDto() const { return dto_.get(); }
    virtual void setDto(BossDto* dto) { dto_ = dto; }
    // The scene that fights the boss; not owned (the scene owns the boss).
    virtual BossSceneHost* getGameScene() const { return gameScene_; }
    virtual void setGameScene(BossSceneHost* scene) { gameScene_ = scene; }
    virtual Bird* getBird() const { return bird_.get(); }
    virtual void setBird(Bird* bird);

    // Every frame while not dead: the cool-down clock, the ladder ride, the last phase's cannons.
    void tick();

    void engaged();
    // The next attack, aimed at `target` (the player's position); `strength` is kept for the scenes.
    void attack(eng::Vec2 target, int strength);
    // A bird touched the boss: true when it counted as a hit (from below, while the boss can be hit).
    bool damaged(float amount, eng::Node* hitter);
    void monkeyHurt(float amount);
    void paralysed();
    // Leaves the screen (types that fly off) or simply stops needing to (the monkey's first attack
    // comes from where it was put); `layerY` is the play layer's y.
    void leaveScene(float layerY);
    // Moves to a new point to hover at (types 2-4; the monkey does not trace).
    void trace(int phase, eng::Vec2 point, eng::Vec2 direction);
    // `seconds`, or 2 to 7 at random for 0.
    void resetCoolDown(float seconds);
    void setStatus(BossStatus status);
    BossStatus getStatus() const { return status_; }
    BossType getType() const { return type_; }
    // Phase by hit points (the monkey): (9, 12] 1, (6, 9] 2, (3, 6] 3, (0, 3] 4, 0 death.
    void updatePhase();
    static int phaseForHp(float hp);
    void drill();
    void dragon_throw_action();
    void dragon_laser_action();
    void dragon_storm_action();
    void dragon_reset_action();
    // The ladder's grip in `node`'s space.
    eng::Vec2 getHashikoPointPosOfNode(eng::Node* node) const;

    bool inFight() const { return status_ >= BOSS_ENGAGED && status_ <= BOSS_HURT; }
    bool isWeak() const { return status_ >= BOSS_PARALYSED && status_ <= BOSS_DIE; }
    bool isParalysed() const { return status_ == BOSS_PARALYSED; }

    // A layout file as one of the boss's looks: hidden, centred on its visible body.
    RoleAnimationLayer* initAnimation(const std::string& name);
    // A layout file playing its "action" sequence, added nowhere (the rogue scene's peeking monkey).
    static RoleAnimationLayer* initAnimation_outsider(const std::string& name);
    // A look the scene gives a boss that builds none itself (the dragon's throw, laser and storm):
    // kept hidden on the body until an action shows it.
    void addLook(const std::string& key, RoleAnimationLayer* look);
    // The layout of the look shown now ("material/boss1_fly_1.ccbi"), empty when none is.
    const std::string& getShownLook() const { return shownLook_; }
    // The monkey's look for a status (its phase, whether it swings, the cannon stage).
    static const char* lookFor(BossStatus status, int phase, bool swinging, int cannonStage);
    // The monkey's warning pose at a cannon stage.
    static const char* warningLookFor(int cannonStage);
    // The body picture of a stage boss in a status and phase (BossLooks.cpp); null for the monkey.
    static const char* stageBodyFor(BossType type, BossStatus status, int phase);
    // The body picture shown now (stage bosses), empty for the monkey.
    const std::string& getBodyPicture() const { return bodyPicture_; }

    // The last phase: k = 1 the second cannon takes over (its opening animation posted
    // "switch_cannon"); k = 2 the indicator shows.
    void switchCannon(int k);

    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }
    // The world height of the screen's top edge.
    float top() const;
    int getHitCount() const { return hitCount_; }
    int getHitsPerDamage() const { return hitsPerDamage_; }
    int getSwingCycle() const { return swingCycle_; }
    void setSwingCycle(int n) { swingCycle_ = n; }
    int getPropCount() const { return propCount_; }
    // The world height the ladder's grip swings through, while a swing runs.
    float getSwingTargetY() const { return swingTargetY_; }
    eng::Sprite* getLadder() const { return ladder_.get(); }
    // The last phase's cannon state.
    int getCannonStage() const { return cannon_.stage; }
    float getCannonY() const;
    float getCannonTargetY() const { return cannon_.targetY; }
    float getBombShare() const { return cannon_.bombShare; }
    float getSweepTime() const { return cannon_.sweepTime; }
    float getWeakPassTime() const { return cannon_.weakPassTime; }
    bool getCannonSide() const { return cannon_.side; }
    bool hasCannons() const { return cannon_.node != nullptr; }
    eng::Node* getCannonNode() const { return cannon_.node.get(); }
    const std::vector<eng::RefPtr<Bullet>>& getCannonBalls() const { return cannon_.balls; }
    // Where a loaded bird leaves the cannon (screen space of the cannon node's parent).
    eng::Vec2 muzzle() const;

private:
    struct Cannons {
        eng::RefPtr<eng::Node> node;
        eng::RefPtr<RoleAnimationLayer> a, b, second, indicator;
        RoleAnimationLayer* current = nullptr; // a or b, held by them
        int stage = 0;
        float targetY = -500;
        float bombShare = 1;
        float sweepTime = 3;
        float weakPassTime = 1;
        bool side = true;
        bool shotRunning = false;
        int killsSeen = 0;
        eng::RefPtr<Bird> npc;
        int npcMaxHp = 0;
        eng::Vec2 npcHome;
        std::vector<eng::RefPtr<Bullet>> balls;
    };
    struct Target {
        const CommonDto* target;
        ActorLink<Stair> stair;
    };

    void setType(BossType type);
    void buildMonkeyLooks();
    void showLook(const std::string& name);
    void refreshLook();
    void runMotion(eng::FiniteTimeAction* motion);
    float layerY() const;
    ActorSceneHost* host() const;

    // The throwing attack (BossThrow.cpp).
    void throwAttack();
    void warn();
    void throwProps();
    bool groupHasFreeTarget(int group) const;
    bool anyFreeTarget() const;
    bool freeStair(const Stair* stair) const;
    Weapon* makeProp(int flyingTag, Stair* stair);
    void flyProp(Weapon* prop, float delay);
    void landProp(Weapon* prop);
    Weapon* placeBomb(Weapon* prop, const char* picture, int tag);
    void retireProp(Weapon* prop);
    void countOff(float delay);
    void riseAndClear(float seconds);
    void clear();

    // The ladder (BossLadder.cpp).
    void ladderSwing();
    void swingLadder();
    void endSwing();
    void removeLadder();

    // Being hit (Boss.cpp).
    void afterHit();
    void die();
    void leaveAfterLoss();

    // The last phase (BossCannons.cpp).
    void enterCannonPhase();
    void tickCannons();
    void tickCannonBalls();
    void sweepAttack();
    void weakPass();
    void cannonStageHit(int nth);
    void monkey_phase_4_fire(eng::Vec2 at);
    void tryFireBird();
    void turnCannon();
    void removeCannons();
    eng::FiniteTimeAction* crossTo(float& x, float to, float fullCrossing) const;

    // The stage bosses (BossStage.cpp) and their looks and props (BossLooks.cpp).
    void buildStageLooks();
    void showStageBody();
    Weapon* makeDragonProp(const char* picture, int tag, eng::Size size);
    void dragonFireballs(eng::Vec2 target);
    void dragonBeam(eng::Vec2 target);
    void dragonStorm(eng::Vec2 target);
    void stageAttack(eng::Vec2 target);
    void kabaLostPoint();
    void showActionLook(const std::string& key);

    BossType type_ = BOSS_UNKNOWN;
    BossStatus status_ = BOSS_WAIT;
    BossStatus previousStatus_ = BOSS_WAIT;
    int lastSecond_ = 0;
    float pendingDamage_ = 0;
    int hitCount_ = 0;
    int hitsPerDamage_ = kHitsPerDamage;
    int swingCycle_ = 0;
    int propCount_ = 0;
    float attackX_ = 0;
    float swingTargetY_ = 0;

    eng::RefPtr<eng::Sprite> size_;
    eng::RefPtr<eng::Sprite> body_;
    std::map<std::string, eng::RefPtr<RoleAnimationLayer>> looks_;
    std::string shownLook_;
    std::string bodyPicture_;
    eng::RefPtr<eng::Sprite> ladder_;
    eng::RefPtr<eng::Sprite> grip_;
    Cannons cannon_;

    ActorLink<BirdList> targets_;
    ActorLink<WeaponList> weapons_;
    eng::RefPtr<PattenDto> curPatten_;
    std::vector<Target> targetStairs_;
    eng::RefPtr<eng::Node> platform_;
    eng::RefPtr<BossDto> dto_;
    BossSceneHost* gameScene_ = nullptr; // not owned: the scene owns the boss
    eng::RefPtr<Bird> bird_;
};
