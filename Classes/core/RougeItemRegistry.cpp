/*
 * Builds the catalogue of rogue items from a built-in table, links the items that need or exclude
 * each other, and looks items up by id or name. GlobalData::initRougeItems fixes the order: create
 * the items, let the XML loader run, then set the relations. Relations are raw pointers between
 * items of one list, so they must be set anew whenever the list is rebuilt. Names exist only in
 * the table, so a lookup by name first finds the id there and then searches the list.
 */
#include "core/RougeItemRegistry.h"

#include "core/GlobalData.h"
#include "data/XMLLoader.h"
#include "engine/Log.h"

namespace {

// Rows are filled by position, so reordering or inserting a field shifts every row. The row for id
// 23 reads as price 50, kind 4 (KindFullRecovery), no limit on copies, and not boss-blocked.
struct Builtin {
    RogueItemType type;
    // Compared exactly, case included, so renaming an entry breaks whoever looks it up by the old
    // spelling.
    const char* name;
    // Points at a string literal, which lives as long as the program, so builtinDesc can hand it
    // out without a copy.
    const char* desc;
    int price;
    int kind;
    int maxToken;
    bool bossBlock;
};

constexpr int kNoLimit = RougeItemDto::kNoLimit;

// clang-format off
constexpr Builtin kBuiltins[] = {
    {1, "ROGUE_ITME_JUMP_PLUS", "Jump +1", 35, 1, 1, false},
    {2, "ROGUE_ITME_1R_JUMP_PLUS", "[1 round] Jump +1", 0, 2, kNoLimit, false},
    {3, "ROGUE_ITME_RUNSPEED_PLUS", "Run speed +10%", 20, 1, 3, false},
    {4, "ROGUE_ITME_CAN_FLY", "Can fly", 35, 1, 1, false},
    {5, "ROGUE_ITME_FLYSPEED_PLUS", "Fly speed +10%", 20, 1, 3, false},
    {6, "ROGUE_ITME_ATTACK_PLUS_1", "Attack +1", 30, 1, 1, true},
    {7, "ROGUE_ITME_ATTACK_PLUS_2", "Attack +2", 60, 1, 1, true},
    {8, "ROGUE_ITME_ATTACK_PLUS_3", "Attack +3", 120, 1, 1, true},
    {9, "ROGUE_ITME_SCROLL_SLOW", "Auto scroll speed -", 25, 1, 1, false},
    {10, "ROGUE_ITME_SCROLL_STOP", "Stop auto scroll", 50, 1, 1, false},
    {11, "ROGUE_ITME_DOUBLE_COIN", "Double coin rate +10%", 50, 1, 5, false},
    {12, "ROGUE_ITME_BREAK_STONES", "Break stones", 50, 1, 1, false},
    {13, "ROGUE_ITME_THROUGH_STONES", "Through stones", 50, 1, 1, false},
    {14, "ROGUE_ITME_NO_MORE_SPRING", "No more spring", 50, 1, 1, false},
    {15, "ROGUE_ITME_MAX_HP_PLUS", "Max HP +1", 100, 1, 7, false},
    {16, "ROGUE_ITME_1R_SMALL_BODY", "[1 round] Small body", 0, 2, kNoLimit, false},
    {17, "ROGUE_ITME_1R_AUTO_COLLECT_COINS", "[1 round] Auto collect coins", 0, 2, kNoLimit, false},
    {18, "ROGUE_ITME_1R_AVOID_BOMB", "[1 round] Avoid bomb damage", 0, 2, kNoLimit, false},
    {19, "ROGUE_ITME_1R_AVOID_GROUND", "[1 round] Avoid ground damage", 0, 2, kNoLimit, false},
    {20, "ROGUE_ITME_1R_AVOID_NPC", "[1 round] Avoid npc damage", 0, 2, kNoLimit, false},
    {21, "ROGUE_ITME_1R_DOUBLE_COIN", "[1 round] Double Coin", 0, 2, kNoLimit, false},
    {22, "ROGUE_ITME_RECOVER_1_HP", "Recover 1 HP", 0, 3, kNoLimit, false},
    {23, "ROGUE_ITME_RECOVER_ALL_HP", "Recover all HP", 50, 4, kNoLimit, false},
    {24, "ROGUE_ITME_SHADOW_KICK", "Shadow kick", 10, 1, 1, true},
    {26, "ROGUE_ITME_UPPER_FIST", "Upper fist", 10, 1, 1, true},
    {28, "ROGUE_ITME_SLASH", "Slash NPC", 10, 1, 1, true},
    {30, "ROGUE_ITME_GOLD_FINGER", "Golden fist", 15, 1, 1, true},
    {32, "ROGUE_ITME_VAMPIRE", "Vampire tooth", 10, 1, 1, true},
    {34, "ROGUE_ITME_MINER", "Miner", 10, 1, 1, false},
    {36, "ROGUE_ITME_SPLITER", "Spliter", 10, 1, 1, true},
    {38, "ROGUE_ITME_YUKIHIME", "Yukihime", 10, 1, 1, true},
    {40, "ROGUE_ITME_DOUBLE_CRYSTAL", "Double crystal", 20, 1, 1, false},
    {42, "ROGUE_ITME_1R_100_COIN", "100 Coin", 0, 3, kNoLimit, false},
    {63, "ROGUE_ITME_MAIN_SPECIAL", "No ability", 0, 0, 6, false},
};
// clang-format on

const Builtin* findBuiltin(RogueItemType type) {
    // Ids without a row, such as 25 or 64, give null, and callers have to check for that.
    for (const Builtin& b : kBuiltins) {
        if (b.type == type) {
            return &b;
        }
    }
    return nullptr;
}

} // namespace

void RougeItemRegistry::createItems(List& items) {
    // Drops the earlier items together with their relations; raw pointers taken from the old list
    // must not be used afterwards.
    items.clear();
    items.reserve(kItemCount);
    for (int i = 0; i < kItemCount; ++i) {
        RougeItemDto* item = RougeItemDto::create();
        // Slot i stands for id i + 1, so slot 0 is JumpPlus. An id without a row, such as 25 in
        // slot 24, still gets an item, but a blank one with id None and limit 0, which keeps slots
        // and ids in step.
        if (const Builtin* b = findBuiltin(i + 1)) {
            item->setRid(b->type);
            item->setDesc(b->desc);
            item->setPrice(b->price);
            item->setType(b->kind);
            item->setMaxToken(b->maxToken);
            item->setBossBlock(b->bossBlock);
        }
        items.emplace_back(item);
    }
}

// Links are appended with no check for duplicates, so this should run once for each newly created
// list.
void RougeItemRegistry::setRelations(const List& items) {
    using namespace RogueItem;
    // Each of these needs both CanFly and JumpPlus, so none is offered until the bird holds the
    // two. Fly speed and run speed below need just the matching one.
    for (RogueItemType t : {AttackPlus1, AttackPlus2, AttackPlus3, ScrollSlow, BreakStones, NoMoreSpring,
                            MaxHpPlus, RecoverAllHp, ShadowKick, UpperFist, Slash, GoldFinger, Vampire, Miner,
                            Spliter, Yukihime, DoubleCrystal}) {
        setRougeDepends(items, t, CanFly);
        setRougeDepends(items, t, JumpPlus);
    }
    setRougeDepends(items, FlySpeedPlus, CanFly);
    setRougeDepends(items, RunSpeedPlus, JumpPlus);
    // Only direct links are checked when offering, so ScrollStop asks for ScrollSlow alone; CanFly
    // and JumpPlus were already required to be offered ScrollSlow.
    setRougeDepends(items, ScrollStop, ScrollSlow);
    setRougeDepends(items, ThroughStones, BreakStones);

    // The first item is no longer offered once the second is held. There is no link back, because
    // ScrollStop depends on ScrollSlow and could otherwise never be offered; the stone pair works
    // the same way.
    setRougeOverwrite(items, ScrollSlow, ScrollStop);
    setRougeOverwrite(items, BreakStones, ThroughStones);
    // A link works in one direction, so making these three exclude one another takes six calls.
    // Holding Slash, for example, blocks both ShadowKick and UpperFist.
    setRougeOverwrite(items, ShadowKick, Slash);
    setRougeOverwrite(items, ShadowKick, UpperFist);
    setRougeOverwrite(items, UpperFist, ShadowKick);
    setRougeOverwrite(items, UpperFist, Slash);
    setRougeOverwrite(items, Slash, ShadowKick);
    setRougeOverwrite(items, Slash, UpperFist);
}

// Makes `a` need `b`. If either id is absent from the list, no link is made and nothing is
// reported.
void RougeItemRegistry::setRougeDepends(const List& items, RogueItemType a, RogueItemType b) {
    RougeItemDto* ia = find(items, a);
    RougeItemDto* ib = find(items, b);
    if (ia && ib) {
        ia->addDepend(ib);
    }
}

void RougeItemRegistry::setRougeOverwrite(const List& items, RogueItemType a, RogueItemType b) {
    RougeItemDto* ia = find(items, a);
    RougeItemDto* ib = find(items, b);
    if (ia && ib) {
        ia->addOverwrite(ib);
    }
}

RougeItemDto* RougeItemRegistry::find(const List& items, RogueItemType type) {
    // Blank items carry the id None, so without this test a search for None would return the first
    // of them instead of null.
    if (type == RogueItem::None) {
        return nullptr;
    }
    for (const auto& item : items) {
        if (item->getRid() == type) {
            return item.get();
        }
    }
    return nullptr;
}

// Reads only the table, so names resolve even before the catalogue is built.
RogueItemType RougeItemRegistry::getRougeItemTypeByName(const std::string& name) {
    for (const Builtin& b : kBuiltins) {
        if (name == b.name) {
            return b.type;
        }
    }
    return RogueItem::None;
}

const char* RougeItemRegistry::builtinDesc(RogueItemType type) {
    const Builtin* b = findBuiltin(type);
    // Gives empty text instead of null, so the log calls can pass the result straight to %s.
    return b ? b->desc : "";
}

void GlobalData::initRougeItems() {
    // The catalogue is built once; later calls leave it alone, and item pointers already handed
    // out are not disturbed by them.
    if (rougeItems_.exists()) {
        return;
    }
    RougeItemRegistry::List& items = rougeItemCatalogue().recreate();
    RougeItemRegistry::createItems(items);
    XMLLoader::shareXMLLoader()->loadRogueItemData();
    // Comes after loading because the links are found by the ids the items carry at that moment.
    RougeItemRegistry::setRelations(items);
    mainAbilityPool_.clear();
}

RougeItemDto* GlobalData::getRougeItemById(RogueItemType type) const {
    // Null means an unknown id or a catalogue that is not built yet; a lookup does not build it,
    // so initRougeItems has to come first.
    RougeItemDto* item = rougeItems_.exists() ? RougeItemRegistry::find(*rougeItems_.get(), type) : nullptr;
    if (item) {
        eng::logDebug("GlobalData::getRougeItemById(): Found id %d", type);
    }
    return item;
}

// An unknown name becomes None, which the search by id turns into null.
RougeItemDto* GlobalData::getRougeItemById(const std::string& name) const {
    return getRougeItemById(getRougeItemTypeByName(name));
}

RogueItemType GlobalData::getRougeItemTypeByName(const std::string& name) {
    return RougeItemRegistry::getRougeItemTypeByName(name);
}
