#pragma once

#include "core/Catalogue.h"
#include "core/RogueItemType.h"

class Bird;
class LevelBlockerDto;
class PattenDto;

// The rules that decide which endless patterns rogue play may draw next: a levelset narrowed to
// what the bird can climb and to what no level blocker of this run blocks. GlobalData's
// updateFilterset and flushFiltersetByLvTag apply them to its filterset.
class Filterset {
public:
    // Levelset 0 holds the first patterns of a run, levelset 8 the patterns of single birds.
    static constexpr int kFirstLevelset = 0;
    static constexpr int kBirdLevelset = 8;

    // Can the bird climb a pattern that must have this item? Items without a requirement impose
    // nothing.
    static bool meetsMustHave(const Bird& bird, RogueItemType type);
    // Is the pattern blocked by one of the blockers (null: none)?
    static bool isBlocked(const PattenDto& patten, const RecordList<LevelBlockerDto>* blockers);
    // Adds a blocker for the level and tag of a placed pattern unless the pattern has no tag or an
    // equal blocker exists (creating the list if needed); true when one was added.
    static bool addBlocker(RecordCatalogue<LevelBlockerDto>& blockers, int level, const char* tag);
    // May the pattern of levelset `index` be drawn by the bird?
    static bool accepts(const PattenDto& patten, int index, const Bird& bird, bool ownOnly,
                        const RecordList<LevelBlockerDto>* blockers);
};
