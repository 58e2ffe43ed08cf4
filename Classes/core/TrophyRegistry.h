#pragma once

#include "core/RougeItemRegistry.h"
#include "core/TrophyDto.h"
#include "engine/Ref.h"

#include <vector>

// The ability sets of the rogue birds, in catalogue order. The list lives in GlobalData (built by
// initTrophys()); the rules over it are GlobalData's checkTrophys, setBirdAbility and
// flushBirdAbility.
class TrophyRegistry {
public:
    using List = std::vector<eng::RefPtr<TrophyDto>>;
    static constexpr int kRootBirdId = 100101;

    // Replaces the list's contents with every bird's set. The root bird's slots are read from the
    // store; a stored value that names no item of `items` (or no list at all) is an empty slot.
    static void createTrophys(List& trophys, const RougeItemRegistry::List* items);
    static TrophyDto* find(const List& trophys, int birdId);
    // The slots of a set that are in use (its Count kept within 0 to 6).
    static int usedSlots(const TrophyDto& set);
};
