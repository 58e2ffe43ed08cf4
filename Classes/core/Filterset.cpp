/*
 * Decides which patterns a bird may be given, and keeps GlobalData's filterset in line with that.
 * updateFilterset() rebuilds the list from a levelset by passing its patterns through accepts(),
 * which compares bird ids for two special levelsets and otherwise tests required items and then
 * blockers. When addBlocker() has added a blocker later on, flushFiltersetByLvTag() takes the
 * newly blocked patterns out of the list already built.
 */
#include "core/Filterset.h"

#include "actors/Bird.h"
#include "core/GlobalData.h"
#include "core/LevelBlockerDto.h"
#include "data/NumberDto.h"
#include "data/PattenDto.h"
#include "engine/Log.h"

#include <algorithm>

namespace {
// -0.5 has an exact binary form, so the == in meetsMustHave() matches a speed set to this value.
constexpr float kScrollStopped = -0.5f;
}

bool Filterset::meetsMustHave(const Bird& bird, RogueItemType type) {
    using namespace RogueItem;
    switch (type) {
    case JumpPlus:
        return bird.getCanDoubleJump() || bird.getCanTribleJump();
    case RunSpeedPlus:
        return bird.getRunSpeed() > 0;
    case CanFly:
        return bird.getCanFly();
    case FlySpeedPlus:
        return bird.getFlySpeed() > 0;
    case ScrollStop:
        return bird.getScrollSpeed() == kScrollStopped;
    case BreakStones:
        return bird.getBreakStone();
    case ThroughStones:
        return bird.getThroughStone();
    case NoMoreSpring:
        return bird.getNoSpring();
    case ShadowKick:
        return bird.getShadowKick();
    case UpperFist:
        return bird.getUpperFist();
    case Slash:
        return bird.getSlash();
    case Spliter:
        return bird.getSpliter();
    case Yukihime:
        return bird.getYukihime();
    default:
        return true;
    }
}

bool Filterset::isBlocked(const PattenDto& patten, const RecordList<LevelBlockerDto>* blockers) {
    return blockers && std::any_of(blockers->begin(), blockers->end(), [&](const auto& b) {
               return b->blocks(patten.getLevel(), patten.getLvTag());
           });
}

// The tag is tested before the list is created, so an untagged pattern leaves a missing list
// missing. Duplicates are found with the same blocks() test that isBlocked() uses.
bool Filterset::addBlocker(RecordCatalogue<LevelBlockerDto>& blockers, int level, const char* tag) {
    if (!tag || tag[0] == '\0') {
        return false;
    }
    RecordList<LevelBlockerDto>& list = blockers.createIfMissing();
    bool exists = std::any_of(list.begin(), list.end(), [&](const auto& b) { return b->blocks(level, tag); });
    if (!exists) {
        list.emplace_back(LevelBlockerDto::create(level, tag));
    }
    return !exists;
}

bool Filterset::accepts(const PattenDto& patten, int index, const Bird& bird, bool ownOnly,
                        const RecordList<LevelBlockerDto>* blockers) {
    // Both special levelsets return on the bird id alone; must-have items and blockers are not
    // looked at for them.
    if (index == kBirdLevelset) {
        return patten.getBirdId() == bird.getBid();
    }
    if (index == kFirstLevelset) {
        // With ownOnly, bird 3 gets the patterns carrying id 3; without it, those carrying id 0,
        // which belong to no single bird.
        return patten.getBirdId() == (ownOnly ? bird.getBid() : 0);
    }
    for (const auto& item : patten.getMustHave()) {
        if (!meetsMustHave(bird, item->getValue())) {
            return false;
        }
    }
    return !isBlocked(patten, blockers);
}

void GlobalData::updateFilterset(const Bird* bird, int index, bool ownOnly) {
    RecordList<PattenDto>& filterset = filtersetCatalogue().createIfMissing();
    // Emptied before the check below, so a failed call leaves an empty filterset and not the
    // patterns of the previous levelset.
    filterset.clear();
    const RecordList<PattenDto>* levelset = getLevelset(index);
    if (!bird || !levelset) {
        eng::log("GlobalData::updateFilterset(): no levelset %d", index);
        return;
    }
    for (const auto& patten : *levelset) {
        if (Filterset::accepts(*patten, index, *bird, ownOnly, getLevelBlockers())) {
            filterset.push_back(patten);
        }
    }
}

void GlobalData::flushFiltersetByLvTag() {
    RecordList<PattenDto>* filterset = getFilterset();
    if (!filterset) {
        return;
    }
    const RecordList<LevelBlockerDto>* blockers = getLevelBlockers();
    // Returning true removes the pattern, so its id and tag are logged first, while the list still
    // holds it.
    std::erase_if(*filterset, [blockers](const eng::RefPtr<PattenDto>& patten) {
        if (!Filterset::isBlocked(*patten, blockers)) {
            return false;
        }
        eng::log("==================>> GlobalData::flushFiltersetByLvTag(): REMOVE [%s] from FilterSet by "
                 "LvTag[%s]",
                 patten->getId(), patten->getLvTag());
        return true;
    });
}
