#pragma once

#include "core/RogueItemType.h"
#include "engine/Types.h"

// What a play scene offers for showing a bird's own abilities as they are put on at the start of a
// run: the rogue play scene implements it with its item panel.
class RougeDefDisplay {
public:
    virtual ~RougeDefDisplay() = default;
    // Shows the icon of a default ability coming from `from`; `count` also counts it as bought
    // this run. False when the ability must not be put on (the bird already holds all it may).
    virtual bool displayRougeDef(RogueItemType type, eng::Vec2 from, bool count) = 0;
};
