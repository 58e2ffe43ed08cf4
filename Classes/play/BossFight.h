#pragma once

#include "engine/Node.h"

#include <functional>

class Bird;
class Boss;

// The rules of a boss fight that every play scene with a boss shares: when a bird touches the boss,
// when that touch hurts, what the monkey does next by its status, and the warning that opens an
// encounter. The scenes keep their own consequences (what a hurt costs, the screen locks).
class BossFight {
public:
    // The damage a hit from the player does to each kind of boss (the dragon is hurt by its scene).
    static float hitDamage(const Boss* boss);

    // The bird and the boss overlap: centres closer than the half sizes summed on both axes, the
    // boss's size taken by `fraction` (the dragon touches with a quarter of it).
    static bool touches(const Boss* boss, const Bird* bird, float fraction = 1);
    // A touching monkey hurts on the backward swing of its ladder and, off the ladder, whenever it is
    // not weak; climbing on and swinging forward it does not.
    static bool hurtsOnContact(const Boss* boss);

    // The monkey's next move by its status: waiting, it traces; engaged, it leaves when it has to,
    // else it attacks the player at once. `scrollOffset` is the world layer's y.
    static void driveMonkey(Boss* boss, const Bird* player, float scrollOffset);

    // The warning of an encounter: "material/warning.png" pulses at 70 % of the screen's height in
    // `parent` (z `z`), then goes; `done` runs at its end. Returns the sprite.
    static eng::Node* showWarning(eng::Node* parent, int z, std::function<void()> done = nullptr);
};
