#pragma once

#include "engine/Node.h"

#include <functional>

// A short close-up of a play world: everything in the world layer holds still while the layer zooms
// in to twice its size on a point (0.3 s), stays there (0.3 s) and zooms back out (0.2 s); then the
// world moves on and `done` runs. The scenes run it when the bird changes shape, and stage play
// when the bird dies. The point is in the world layer's own units.
class WorldZoom {
public:
    static void closeUp(eng::Node* world, eng::Vec2 at, std::function<void()> done);
};
