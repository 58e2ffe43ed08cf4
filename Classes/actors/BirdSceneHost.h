#pragma once

#include "engine/Types.h"

class Bullet;

// What birds and their agents ask of the play scene that holds them. The rogue, stage and versus
// play scenes implement it; a scene that has no use for a request ignores it.
class BirdSceneHost {
public:
    virtual ~BirdSceneHost() = default;

    // Activates the first free non-player bird at a world point, starting at the given level (kind).
    virtual void addNPC(eng::Vec2 point, int level) = 0;
    // Takes a bullet that has been fired (the scene adds it to its world and its bullet list).
    virtual void addBullet(Bullet* bullet) = 0;
};
