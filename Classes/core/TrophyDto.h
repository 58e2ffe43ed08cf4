#pragma once

#include "core/RogueItemType.h"
#include "core/RpgDto.h"
#include "engine/Ref.h"

// The ability set of one bird: up to six slots, each an ability (a rogue item type) that becomes
// the bird's own when its experience counter of the slot's type reaches the slot's threshold.
class TrophyDto : public eng::Ref {
public:
    static constexpr int kSlots = 6;

    static TrophyDto* create();
    bool init() { return true; }

    bool hasRogueItem(RogueItemType type) const;

    int getBirdID() const { return birdId_; }
    void setBirdID(int v) { birdId_ = v; }
    // Slots in use, 0 to 6.
    int getCount() const { return count_; }
    void setCount(int v) { count_ = v; }
    // Slots reached whose reward is still waiting, and slots taken.
    int getRedDotCount() const { return redDotCount_; }
    void setRedDotCount(int v) { redDotCount_ = v; }
    int getFinalCount() const { return finalCount_; }
    void setFinalCount(int v) { finalCount_ = v; }

    // Slot accessors; an index outside 0 to 5 reads 0 and writes nothing.
    RogueItemType getSlotItem(int slot) const { return valid(slot) ? items_[slot] : 0; }
    void setSlotItem(int slot, RogueItemType type);
    RpgType getSlotExpType(int slot) const { return valid(slot) ? expTypes_[slot] : 0; }
    void setSlotExpType(int slot, RpgType type);
    int getSlotMaxExp(int slot) const { return valid(slot) ? maxExps_[slot] : 0; }
    void setSlotMaxExp(int slot, int threshold);

private:
    static bool valid(int slot) { return slot >= 0 && slot < kSlots; }
    int birdId_ = 0;
    int count_ = 0;
    int redDotCount_ = 0;
    int finalCount_ = 0;
    RogueItemType items_[kSlots] = {};
    RpgType expTypes_[kSlots] = {};
    int maxExps_[kSlots] = {};
};
