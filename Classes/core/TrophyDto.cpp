/*
 * Keeps an item, an experience type and a threshold per trophy slot; the setters ignore a slot
 * that valid rejects.
 */
#include "core/TrophyDto.h"

TrophyDto* TrophyDto::create() {
    return eng::createRef<TrophyDto>();
}

// Searches the slots in order; a slot holding 0 matches type 0.
bool TrophyDto::hasRogueItem(RogueItemType type) const {
    for (RogueItemType item : items_) {
        if (item == type) {
            return true;
        }
    }
    return false;
}

void TrophyDto::setSlotItem(int slot, RogueItemType type) {
    if (valid(slot)) {
        items_[slot] = type;
    }
}

void TrophyDto::setSlotExpType(int slot, RpgType type) {
    if (valid(slot)) {
        expTypes_[slot] = type;
    }
}

void TrophyDto::setSlotMaxExp(int slot, int threshold) {
    if (valid(slot)) {
        maxExps_[slot] = threshold;
    }
}
