#pragma once

#include "core/RpgDto.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

// The experience records of the game, one per counter that ability thresholds are measured on,
// in their catalogue order. The list lives in GlobalData; these operations build and search it.
class RpgRegistry {
public:
    using List = std::vector<eng::RefPtr<RpgDto>>;

    // Replaces the list's contents with the records and their built-in descriptions.
    static void createRpgs(List& rpgs);
    // The first record of that type, or null.
    static RpgDto* find(const List& rpgs, RpgType type);
    // The type of a save id ("RPG_EXP_JUMP" ...), 0 for any other name.
    static RpgType typeOfSaveId(const std::string& saveId);
};
