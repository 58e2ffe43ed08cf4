#pragma once

#include "engine/Ref.h"

#include <vector>

class Bird;
class Stair;
class Wall;

// A bird's flight as the play frames move it, one frame at a time, for the bot's look-ahead:
// gravity, the top of a rise, the sides of the 640-wide field and the walls it bounces off. Held
// touches and fans are left out. Units are the play field's; speeds are per frame.
struct BirdArc {
    float x = 0, y = 0;
    float halfWidth = 0, halfHeight = 0;
    float dirX = 1, dirY = -1;
    float vy = 0, ay = 0, ay0 = 0;
    float vx = 0;    // the flying speed across (the play frame's own factors included)
    float preVy = 0; // the last rising speed: a landing looks back this far
    float jumpVy = 0;
    // The walls that turn the bird as rogue play's walls do (none: the field's sides alone).
    const std::vector<eng::RefPtr<Wall>>* walls = nullptr;

    // The bird as it is now, flying across at `vx`.
    static BirdArc of(const Bird* bird, float vx);
    // A jump or a push in the air: the speed a jump gives, upward.
    void push();
    void step();
    // A wall ahead of a bird moving across turns it back beside the wall, as play does for a bird
    // running or in the air; true when it did.
    bool bounceOffWalls();
    // The rise ends here (a stone above the bird's head).
    void stopRise();

    // Where a moving cloud will be in `frames` frames: it turns at the sides (state 2) or wraps
    // around the screen (state 3), as it moves itself.
    static float stairXAfter(const Stair* stair, int frames);
    // The stair the arc lands on at its frame k (the arc's own height then is the standing height),
    // or null; a stone or closed gate above a rising arc stops the rise.
    const Stair* meet(const std::vector<eng::RefPtr<Stair>>& stairs, int k);
};
