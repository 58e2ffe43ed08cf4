#pragma once

#include "engine/Node.h"

#include <string>

// Everything the actors ask of the world around them: the game's clocks and its one random stream,
// the sound switch, the screen metrics, effect and bird figures from layout files, and the few
// things a bomb's blast or a coin needs from a bird or a data record. The default host answers
// from the game's shared state; a test installs its own to pin a draw, a clock or a bird.
class ActorSceneHost {
public:
    // How an effect figure plays once it is made.
    enum class EffectPlay {
        Still,     // not started by the actor (the figure's own autoplay, if any)
        Once,      // "effect" once, then the figure removes itself
        Repeat,    // "effect" over and over
        Action,    // "action" once, then the figure removes itself
        StopAtEnd, // "effect" once, keeping its last frame
    };

    virtual ~ActorSceneHost() = default;

    // The installed host, or the default one.
    static ActorSceneHost* get();
    // Installs a host (not owned; it must outlive its use); null restores the default.
    static void install(ActorSceneHost* host);

    // One draw r of the game's random stream, in [0, 1).
    virtual float random();
    // Every integer between a and b inclusive, the two ends with half the weight of the others.
    int randomBetweenInt(int a, int b);
    // The game's millisecond clock (for differences) and its seconds clock.
    virtual int millisecondNow();
    virtual int secondNow();

    virtual bool isSound();
    // Plays a sound effect when sound is on.
    void playSound(const std::string& path);

    virtual float gameWidth();
    virtual float screenWidth();
    virtual float screenHeight();

    // An effect figure by name, started as asked, or null when the effect does not exist.
    virtual eng::Node* createEffect(const std::string& name, EffectPlay play);
    // Starts an effect figure made earlier (again).
    virtual void playEffect(eng::Node* effect, EffectPlay play);
    // Takes an effect figure out of play.
    virtual void destroyEffect(eng::Node* effect);
    // A bird figure by resource id, standing.
    virtual eng::Node* createStandingRole(int rid);

    // What a bomb's blast does to a bird.
    virtual int birdId(eng::Node* bird);
    // Blinking from damage, or immune to bombs.
    virtual bool isBirdShieldedFromBombs(eng::Node* bird);
    virtual void countBombBlow(eng::Node* bird);
    // Takes hit points (never below 0) and returns what is left.
    virtual int hurtBird(eng::Node* bird, int points);
    // The bird's reaction to a hit it survives.
    virtual void birdDamaged(eng::Node* bird);

    // Data records a coin or a question box carries.
    virtual void countItemEaten(eng::Ref* item);
    virtual std::string itemEffectName(eng::Ref* item);
    struct RogueOffer {
        eng::Ref* record = nullptr;
        std::string description;
        int price = 0;
        int type = 0;
    };
    // The rogue item with this id (1-based); false when there is none.
    virtual bool findRogueItem(int id, RogueOffer& out);
};
