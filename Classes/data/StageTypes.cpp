/*
 * Translates between the type names written in stage files and the enum numbers the game works
 * with. Both directions use the same two tables, in which a name's position is its enum value.
 * Names are looked up by a linear, case-sensitive search that gives -1 on failure; numbers are
 * range-checked and give an empty text instead.
 */
#include "data/StageTypes.h"

#include <cstring>
#include <iterator>

namespace {

// The order must follow FinishType, as nothing else ties a name to its number: an entry inserted
// in the middle would renumber all those after it.
const char* const kFinishNames[] = {"FINISH_TYPE_FLOOR_COUNT", "FINISH_TYPE_TIME_COUNT",
                                    "FINISH_TYPE_NPC_COUNT", "FINISH_TYPE_ITEM_COUNT"};

// Indexed by the type; 0 has no name.
const char* const kTargetNames[] = {"",
                                    "SCORE_TYPE_TOTAL_TIME",
                                    "SCORE_TYPE_SEC_JUMP_COUNT",
                                    "SCORE_TYPE_FLYING_TIME",
                                    "SCORE_TYPE_JUMP_COUNT",
                                    "SCORE_TYPE_ULTRA_JUMP_COUNT",
                                    "SCORE_TYPE_SPRING_JUMP_COUNT",
                                    "SCORE_TYPE_MORPH_COUNT",
                                    "SCORE_TYPE_ITEM_EAT_COUNT",
                                    "SCORE_TYPE_HEAVY_SPRING_JUMP_COUNT",
                                    "SCORE_TYPE_BE_SLIM_COUNT",
                                    "SCORE_TYPE_BE_FAT_COUNT",
                                    "SCORE_TYPE_SLIM_CLEAR",
                                    "SCORE_TYPE_ONE_SLIM_CLEAR",
                                    "SCORE_TYPE_FAT_CLEAR",
                                    "SCORE_TYPE_ULTRA_JUMP_CLEAR",
                                    "SCORE_TYPE_SPRING_JUMP_CLEAR",
                                    "SCORE_TYPE_REACH_FLOOR",
                                    "SCORE_TYPE_BOSS_DEFEAT",
                                    "SCORE_TYPE_NPC_NUMBER"};

// N comes from the array itself, so a table can grow without a separate count. The search starts
// at `first`, yet the result is still the position in the whole table.
template <size_t N> int indexOf(const char* const (&names)[N], const char* name, size_t first) {
    if (name == nullptr) {
        return -1;
    }
    for (size_t i = first; i < N; ++i) {
        if (std::strcmp(names[i], name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

int finishTypeByName(const char* name) {
    return indexOf(kFinishNames, name, 0);
}

int targetTypeByName(const char* name) {
    // Starting at 1 skips the empty entry, so an empty name gives -1 and not SCORE_TYPE_NONE;
    // "SCORE_TYPE_FLYING_TIME" gives 3.
    return indexOf(kTargetNames, name, 1);
}

const char* finishTypeName(int type) {
    // The sign is tested as well because any int may be passed, including the -1 of a failed
    // search.
    return type >= 0 && type < static_cast<int>(std::size(kFinishNames)) ? kFinishNames[type] : "";
}

const char* targetTypeName(int type) {
    return type >= 0 && type < static_cast<int>(std::size(kTargetNames)) ? kTargetNames[type] : "";
}
