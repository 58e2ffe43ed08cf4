#pragma once

#include "engine/Types.h"

#include <string>

class Bird;
class Stair;
class StairField;

// A bird against the stairs of its field, for every bird of every mode, once a frame: standing on
// a stair (magma burns, a melting cloud melts, an empty stair, a fan or an open gate lets the bird
// fall, and a bird that walks off the end moves on to the next stair of its row or falls), bumping
// its head from below (stones crack and break, gates open, the bird is sent back down), and landing
// from above, with what each kind of stair does to the bird. The differences between the modes are
// data (Rules); what a mode adds to a landing, a burn, a reward or a broken stone comes through its
// Listener. The player is the one bird whose contacts count for the run (stones cracked and mined,
// magma, the spring-proof ability); a mode without one sets none.
class StairContact {
public:
    static constexpr int kAnyLevel = -1;

    struct Rules {
        // A head bump moves the bird this far along its direction (negative: back against it).
        float bumpPush = 15;
        // A stone shakes like a cloud when a bird lands on it.
        bool stonesShake = false;
        // The first test after the scene is built sets the tested bird flying.
        bool firstTestLaunches = false;
        // The look of the coin that a miner digs out of a stone.
        std::string rewardLook = "gold01";
    };

    // What a mode adds to the contacts; every call defaults to nothing.
    class Listener {
    public:
        virtual ~Listener() = default;
        // The bird has landed on its current stair and stands (or runs) there.
        virtual void birdLanded(Bird* bird, Stair* stair);
        // The player stands on, lands on or bumps a magma stone, unprotected.
        virtual void magmaBurn(Bird* bird);
        // The player with the miner ability dug a coin out of the stone.
        virtual void minerReward(Bird* bird, Stair* stair);
        // The player broke the stone; it is about to vanish for a while.
        virtual void stoneBroken(Bird* bird, Stair* stair);
    };

    // The field is not owned and must outlive the contacts; so must the listener.
    StairContact(StairField& field, const Rules& rules, Listener* listener = nullptr);

    const Rules& rules() const { return rules_; }
    // The bird whose contacts count for the run (not owned); null for none.
    void setPlayer(Bird* player) { player_ = player; }
    Bird* getPlayer() const { return player_; }
    // While a row is set, only stairs of that row hold a falling bird (kAnyLevel: all).
    void setOnlyLevel(int level) { onlyLevel_ = level; }

    // One frame's test of a bird.
    void check(Bird* bird);
    // Puts a bird into the standing state after a landing.
    void land(Bird* bird);
    // The bird walked off the end of its stair: onto the next stair of the row, or into the air.
    void missLand(Bird* bird);

private:
    bool isPlayer(const Bird* bird) const { return player_ && bird == player_; }
    void checkStanding(Bird* bird, Stair* stair);
    void checkRising(Bird* bird);
    void checkFalling(Bird* bird);
    bool bump(Bird* bird, Stair* stair);
    void crack(Bird* bird, Stair* stair);
    void bumpBack(Bird* bird, Stair* stair);
    void landOn(Bird* bird, Stair* stair);
    void minerReward(Bird* bird, Stair* stair);
    void breakStone(Bird* bird, Stair* stair);
    void burnIfUnprotected(Bird* bird, const Stair* stair);
    void newPictureVariant(Stair* stair);
    void playEffect(const char* name, eng::Vec2 at, bool flipY);

    StairField& field_;
    Rules rules_;
    Listener* listener_ = nullptr; // not owned
    Listener silent_;
    Bird* player_ = nullptr; // not owned
    int onlyLevel_ = kAnyLevel;
    bool firstTest_ = true;
};
