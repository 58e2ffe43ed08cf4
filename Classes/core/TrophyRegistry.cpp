/*
 * Builds the ability sets of the birds and works out which abilities each bird holds.
 * initTrophys() has to run first: until then the lookup by bird id gives null, checkTrophys()
 * returns false, and the two ability methods do nothing. The slot checks go through prepareSlot(),
 * which loads bird, threshold and counter into one RpgDto shared by experience type, so its state
 * must be read before the next slot is prepared. checkTrophys() counts the slots and feeds
 * mainAbilityPool_, setBirdAbility() applies taken abilities to a bird, and flushBirdAbility()
 * reverses them.
 */
#include "core/TrophyRegistry.h"

#include "actors/Bird.h"
#include "core/GlobalData.h"
#include "core/RougeDefDisplay.h"
#include "core/RpgDto.h"
#include "core/SavedKeys.h"
#include "engine/Log.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Item first, experience type second: {30, 8} is item 30, measured on counter type 8.
struct Slot {
    RogueItemType item;
    RpgType expType;
};

// Keep to six slots at most: the slot setters ignore index 6 and up, so further entries would be
// lost.
struct BirdSet {
    int birdId;
    std::initializer_list<Slot> slots;
};

// Every bird but the root bird earns its abilities at a threshold of 0.
const BirdSet kSets[] = {
    {100044, {{30, 8}, {40, 9}}},
    {100501, {{15, 14}, {40, 9}}},
    {100039, {{26, 10}, {1, 1}, {40, 9}}},
    {100040, {{14, 10}, {12, 4}, {28, 8}, {40, 9}}},
    {100036, {{15, 10}, {32, 9}, {10, 9}, {28, 8}, {40, 9}}},
    {100502, {{30, 10}, {36, 8}, {12, 4}, {40, 9}}},
    {100043, {{34, 10}, {26, 8}, {4, 1}, {40, 9}}},
    {100037, {{14, 10}, {30, 8}, {40, 9}}},
    {100500, {{15, 10}, {28, 8}, {40, 9}}},
    {100057, {{15, 10}, {13, 9}, {4, 1}, {38, 8}, {40, 9}}},
    {100084, {{15, 10}, {1, 9}, {12, 4}, {24, 8}, {40, 9}}},
    {109999, {}},
};

// The root bird's slots unlock as its trained-bird counter passes 1, 3, 5, 7, 9 and 11.
constexpr int kRootThresholds[TrophyDto::kSlots] = {1, 3, 5, 7, 9, 11};

constexpr int kRootBirdId = TrophyRegistry::kRootBirdId;

} // namespace

// The root bird's set goes in first, then those of kSets in table order.
void TrophyRegistry::createTrophys(List& trophys, const RougeItemRegistry::List* items) {
    trophys.clear();
    TrophyDto* root = TrophyDto::create();
    root->setBirdID(kRootBirdId);
    // All six root slots count as used even when they hold no item, so completing the root set
    // takes all six thresholds.
    root->setCount(TrophyDto::kSlots);
    for (int i = 0; i < TrophyDto::kSlots; ++i) {
        RogueItemType stored = SavedKeys::getRootBirdSlot(i);
        bool isItem = items && RougeItemRegistry::find(*items, stored);
        // MainSpecial doubles as the mark of an empty slot; setBirdAbility() and
        // flushBirdAbility() skip it.
        RogueItemType type = isItem ? stored : RogueItem::MainSpecial;
        eng::logDebug("ROOTBIRD_ABLILITY_SLOT_%d is %d", i, type);
        root->setSlotItem(i, type);
        root->setSlotExpType(i, Rpg::MainSpecial);
        root->setSlotMaxExp(i, kRootThresholds[i]);
    }
    trophys.emplace_back(root);

    for (const BirdSet& b : kSets) {
        TrophyDto* set = TrophyDto::create();
        set->setBirdID(b.birdId);
        // An empty list, as for 109999, gives a count of 0, and checkTrophys() then never calls
        // that set complete.
        set->setCount(static_cast<int>(b.slots.size()));
        int i = 0;
        for (const Slot& s : b.slots) {
            set->setSlotItem(i, s.item);
            set->setSlotExpType(i, s.expType);
            set->setSlotMaxExp(i, 0);
            ++i;
        }
        trophys.emplace_back(set);
    }
}

TrophyDto* TrophyRegistry::find(const List& trophys, int birdId) {
    for (const auto& set : trophys) {
        if (set->getBirdID() == birdId) {
            return set.get();
        }
    }
    return nullptr;
}

int TrophyRegistry::usedSlots(const TrophyDto& set) {
    return std::clamp(set.getCount(), 0, TrophyDto::kSlots);
}

namespace {

// Sets the shared record of the slot's experience type up for this bird and slot, and re-reads
// the bird's counter into it; null when the type has no record.
RpgDto* prepareSlot(const GlobalData& g, const TrophyDto& set, int slot) {
    // A const GlobalData still hands out a record that can be changed, so even a plain query
    // alters shared state.
    RpgDto* rpg = g.getRpgByType(set.getSlotExpType(slot));
    if (!rpg) {
        return nullptr;
    }
    // Threshold and bird must be set anew each time, since the record may still hold those of
    // another slot or bird.
    rpg->setMaxExp(set.getSlotMaxExp(slot));
    rpg->setBirdId(set.getBirdID());
    // The root bird's six slots share one experience type, so the slot index is needed to tell
    // them apart.
    rpg->updateGot(set.getBirdID() == kRootBirdId ? slot : 0);
    return rpg;
}

// A type without a record counts as not taken.
bool slotTaken(const GlobalData& g, const TrophyDto& set, int slot) {
    const RpgDto* rpg = prepareSlot(g, set, slot);
    return rpg && rpg->getGot() == Rpg::GotTaken;
}

} // namespace

void GlobalData::initTrophys() {
    // The list is built once. If getRougeItems() gives null at that moment, the root slots stay
    // empty, as later calls return here.
    if (trophys_.exists()) {
        return;
    }
    TrophyRegistry::createTrophys(trophyCatalogue().recreate(), getRougeItems());
}

TrophyDto* GlobalData::getTrophyByBirdID(int bid) const {
    TrophyDto* set = trophys_.exists() ? TrophyRegistry::find(*trophys_.get(), bid) : nullptr;
    if (set) {
        eng::logDebug("GlobalData::getTrophyByBirdID(): Found id %d", bid);
    }
    return set;
}

bool GlobalData::checkTrophys(int bid) {
    TrophyDto* set = getTrophyByBirdID(bid);
    int n = set ? TrophyRegistry::usedSlots(*set) : 0;
    if (n == 0) {
        eng::log("checkTrophys(%d): %s", bid, "INCOMPLETE");
        return false;
    }
    int reached = 0;
    int taken = 0;
    {
        // The first check of a set may take several zero thresholds at once: one flush for all.
        SavedKeys::Group group;
        for (int i = 0; i < n; ++i) {
            const RpgDto* rpg = prepareSlot(*this, *set, i);
            int got = rpg ? rpg->getGot() : Rpg::GotAhead;
            // Each comparison adds 1 or 0, so a slot that is still ahead, or has no record, counts
            // in neither sum.
            reached += got == Rpg::GotReached;
            taken += got == Rpg::GotTaken;
        }
    }
    set->setRedDotCount(reached);
    set->setFinalCount(taken);
    bool complete = taken == n;
    // A completed set offers its abilities to the shared pool, except those the root bird already
    // has. Item 40 is in every non-empty set of kSets, so without the pooled test it would be
    // added again with each completed set and each repeated check.
    if (complete && bid != kRootBirdId) {
        const TrophyDto* root = getTrophyByBirdID(kRootBirdId);
        for (int i = 0; i < n; ++i) {
            RogueItemType type = set->getSlotItem(i);
            RougeItemDto* item = getRougeItemById(type);
            bool pooled = std::any_of(mainAbilityPool_.begin(), mainAbilityPool_.end(),
                                      [type](const RougeItemDto* p) { return p->getRid() == type; });
            if (item && !pooled && !(root && root->hasRogueItem(type))) {
                mainAbilityPool_.push_back(item);
            }
        }
    }
    eng::log("checkTrophys(%d): %s", bid, complete ? "COMPLETE" : "INCOMPLETE");
    return complete;
}

void GlobalData::setBirdAbility(Bird* bird, RougeDefDisplay* scene, bool quiet) {
    TrophyDto* set = bird ? getTrophyByBirdID(bird->getBid()) : nullptr;
    if (!set || !scene) {
        return;
    }
    // slotTaken() updates the counters just as checkTrophys() does, so the loop is grouped in the
    // same way.
    SavedKeys::Group group;
    for (int i = 0; i < TrophyRegistry::usedSlots(*set); ++i) {
        RogueItemType type = set->getSlotItem(i);
        if (type == RogueItem::MainSpecial) {
            continue;
        }
        RougeItemDto* item = getRougeItemById(type);
        // The default icons are laid out directly in their slots: the origin does not matter.
        if (item && slotTaken(*this, *set, i) && scene->displayRougeDef(type, eng::Vec2(), quiet)) {
            item->flushBird(bird, quiet);
        }
    }
}

void GlobalData::flushBirdAbility(Bird* bird, RougeDefDisplay* /*scene*/) {
    TrophyDto* set = bird ? getTrophyByBirdID(bird->getBid()) : nullptr;
    if (!set) {
        return;
    }
    SavedKeys::Group group;
    for (int i = 0; i < TrophyRegistry::usedSlots(*set); ++i) {
        RogueItemType type = set->getSlotItem(i);
        RougeItemDto* item = type == RogueItem::MainSpecial ? nullptr : getRougeItemById(type);
        if (!item || !item->getHasDefault()) {
            continue;
        }
        // The flag is cleared before the slot is tested, so it goes even when nothing is reversed,
        // and an item held by two slots is reversed only once.
        item->setHasDefault(false);
        if (slotTaken(*this, *set, i)) {
            item->reverseBird(bird);
        }
    }
}
