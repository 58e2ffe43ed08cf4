#pragma once

#include "engine/Node.h"
#include "engine/Types.h"

class Bird;
class NpcPool;

// Birds meeting birds, for every play scene that has non-player birds: the player's slash, the
// bump (play/BirdContact decides who turns and who strikes), and the player's strike on a
// non-player bird with everything the player's abilities add to it (the split into clones, the
// gold finger, the shadow kick and upper fist, the vampire's bite), a beaten bird cashed in, and the
// counter-hit of an armed bird. Two non-player birds only bump; friends meet no one. The modes'
// differences are data (Rules); what the run earns, what a beaten bird becomes and what the
// player's hit points mean are the mode's (Listener). World units.
class BirdStrike {
public:
    // The id of a clone bird.
    static constexpr int kCloneId = 109999;

    struct Rules {
        // The chance that a strike with the splitting ability splits the bird.
        float splitChance = 0.2f;
        // A bird immune to the player's skills is not split.
        bool splitHonoursImmunity = true;
        // Each clone's hit points; 0: half the struck bird's maximum, rounded up.
        int cloneMaxHp = 0;
        // The counter-hit follows a split as after any strike.
        bool counterHitAfterSplit = false;
        // With no clone slot free, a strike with the splitting ability is an ordinary strike;
        // otherwise it does nothing but the counter-hit.
        bool strikeWithoutFreeClone = true;
        float floorHeight = 80;
    };

    // What a mode does with the outcome; every call defaults to nothing.
    class Listener {
    public:
        virtual ~Listener() = default;
        // The player earned coins, shown as a rising "+n" coin at a point at the given scale.
        virtual void coinsEarned(int n, eng::Vec2 at, float scale);
        // A beaten non-player bird, still where it was beaten (it is parked right after).
        virtual void npcBeaten(Bird* npc);
        // The vampire's bite leaves a health pack at a point.
        virtual void heartDropped(eng::Vec2 at);
        // The player's hit points changed (a bite healed it, a counter-hit hurt it, perhaps to 0).
        virtual void playerHpChanged(Bird* player);
    };

    // The pool (its clone slots) and the listener are not owned and must outlive the strike.
    BirdStrike(NpcPool& pool, const Rules& rules, Listener* listener = nullptr);

    const Rules& rules() const { return rules_; }
    // Where the effects play (held).
    void setLayer(eng::Node* layer) { layer_ = layer; }
    // The player (not owned); null for none.
    void setPlayer(Bird* player) { player_ = player; }

    // The meeting of bird `a` (the player or a non-player bird) with the active non-player bird `b`.
    void meet(Bird* a, Bird* b);
    // A non-player bird leaves beaten: the mode hears of it, the coin sound, `coins` coins, the
    // beaten effect, and the bird is parked.
    void cashIn(Bird* npc, int coins, float labelScale);

private:
    void strike(Bird* player, Bird* npc, bool punchDue);
    bool split(Bird* npc);
    void shadowKick(Bird* player, Bird* npc);
    void upperFist(Bird* player, Bird* npc);
    void counterHit(Bird* player, const Bird* npc);
    void playEffect(const char* name, eng::Vec2 at, float scaleX = 1, float scaleY = 1);

    NpcPool& pool_;
    Rules rules_;
    Listener* listener_ = nullptr; // not owned
    Listener silent_;
    Bird* player_ = nullptr; // not owned
    eng::RefPtr<eng::Node> layer_;
};
