/*
 * Checks how a bird's trophies turn into abilities: which items fill its slots, when a slot counts
 * as reached or collected, what goes into the main ability pool, and what is put on the bird in a
 * run. Each test goes through saved state: values are written with SavedKeys, load() builds the
 * items, rewards and trophies in GlobalData, and checkTrophys() or setBirdAbility() is judged by
 * its effects. Root bird slots are saved before load(), while experience and tokens may be set
 * after it.
 */
#include "ProgressTestSupport.h"

#include "core/RougeDefDisplay.h"
#include "core/RougeItemDto.h"
#include "core/TrophyDto.h"
#include "engine/Log.h"

#include <algorithm>
#include <vector>

namespace {

// The play scene's item panel: accepts every ability except the refused ones, and marks what it
// shows as the bird's own, as the real panel does.
struct RecordingItemPanel : RougeDefDisplay {
    std::vector<RogueItemType> refused;
    std::vector<RogueItemType> shown;
    bool count = false;
    // A refused item returns before anything is recorded, so it neither appears in `shown` nor
    // gets the default mark. The mark is set on the shared item in GlobalData, so the items must
    // be loaded before the panel is used.
    bool displayRougeDef(RogueItemType type, eng::Vec2, bool c) override {
        if (std::find(refused.begin(), refused.end(), type) != refused.end()) {
            return false;
        }
        shown.push_back(type);
        // Holds the flag of the last accepted item only; a refused one leaves it as it was.
        count = c;
        GlobalData::shareGlobalData()->getRougeItemById(type)->setHasDefault(true);
        return true;
    }
};

class TrophyDtoTest : public ProgressGlobalTest {
protected:
    // The loading step of the title's rogue path.
    void load() {
        g->initRougeItems();
        g->initRpgs();
        g->initTrophys();
    }
    // Keeps the pool's own order, so comparisons with it check the order as well as the contents,
    // and a duplicate would show up as an extra entry.
    std::vector<RogueItemType> pool() const {
        std::vector<RogueItemType> out;
        for (const RougeItemDto* i : g->getMainAbilityPool()) {
            out.push_back(i->getRid());
        }
        return out;
    }
    static std::vector<RogueItemType> slots(const TrophyDto* set) {
        std::vector<RogueItemType> out;
        for (int i = 0; i < set->getCount(); ++i) {
            out.push_back(set->getSlotItem(i));
        }
        return out;
    }
};

} // namespace

TEST_F(TrophyDtoTest, RootBirdSlotsComeFromTheStoreAndUnknownValuesAreEmpty) {
    // Slots 0 and 1 hold usable items. The values 0, 25 and 99 all read back as 63, the same as
    // the stored 63, which is the empty slot.
    const int stored[] = {1, 4, 0, 25, 99, 63};
    for (int i = 0; i < 6; ++i) {
        SavedKeys::setRootBirdSlot(i, stored[i]);
    }
    eng::LogCapture logs;
    load();
    const TrophyDto* root = g->getTrophyByBirdID(100101);
    // Stops here on null, because the next check goes through the pointer.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(slots(root), (std::vector<RogueItemType>{1, 4, 63, 63, 63, 63}));
    EXPECT_TRUE(logs.contains("ROOTBIRD_ABLILITY_SLOT_3 is 63"));
    EXPECT_EQ(slots(g->getTrophyByBirdID(100057)), (std::vector<RogueItemType>{15, 13, 4, 38, 40}));
    EXPECT_EQ(g->getTrophyByBirdID(100057)->getSlotExpType(3), 8);
    // A set with no slots differs from no set at all: 109999 gives an object with count 0, 100001
    // gives null.
    EXPECT_EQ(g->getTrophyByBirdID(109999)->getCount(), 0);
    EXPECT_EQ(g->getTrophyByBirdID(100001), nullptr);
}

TEST_F(TrophyDtoTest, RootBirdWithFourTrainedBirdsHasTwoSlotsReached) {
    load();
    // Four trained birds pass the thresholds 1 and 3, so two rewards wait. None is collected yet,
    // which is why the check still fails.
    SavedKeys::setExpInt(100101, "RPG_EXP_MAIN_SPECIAL", 4);
    EXPECT_FALSE(g->checkTrophys(100101));
    TrophyDto* root = g->getTrophyByBirdID(100101);
    EXPECT_EQ(root->getRedDotCount(), 2);
    EXPECT_EQ(root->getFinalCount(), 0);

    g->getRpgByType(15)->rpgToken(0); // the first reward is collected
    // Collecting moves one slot from waiting to final, so 2 and 0 become 1 and 1. The trophies are
    // checked again before the counts are read.
    g->checkTrophys(100101);
    EXPECT_EQ(root->getRedDotCount(), 1);
    EXPECT_EQ(root->getFinalCount(), 1);
    EXPECT_TRUE(pool().empty()) << "the root bird never fills the pool";
}

TEST_F(TrophyDtoTest, ZeroThresholdBirdsCompleteAtOnceAndShareTheirAbilities) {
    SavedKeys::setRootBirdSlot(0, 15); // the root bird holds max HP already
    load();
    EXPECT_TRUE(g->checkTrophys(100044));
    // Looks at the stored file rather than at memory, so it proves that completing a bird also
    // saves its tokens.
    eng::KeyValueStore disk = onDisk();
    EXPECT_TRUE(disk.getBoolForKey("EXP_100044_RPG_EXP_KILL_NPC_0_TOKEN"));
    EXPECT_TRUE(disk.getBoolForKey("EXP_100044_RPG_EXP_GO_LEVELS_0_TOKEN"));
    EXPECT_EQ(g->getTrophyByBirdID(100044)->getFinalCount(), 2);
    EXPECT_EQ(pool(), (std::vector<RogueItemType>{30, 40}));

    EXPECT_TRUE(g->checkTrophys(100501)); // 15 and 40: neither goes in again
    // Checking a completed bird a second time still succeeds and must not add its items twice.
    EXPECT_TRUE(g->checkTrophys(100044));
    EXPECT_EQ(pool(), (std::vector<RogueItemType>{30, 40}));
}

TEST_F(TrophyDtoTest, BirdsWithoutAbilitiesAreIncompleteAndTouchNothing) {
    load();
    for (int bid : {109999, 123456}) {
        eng::LogCapture logs;
        EXPECT_FALSE(g->checkTrophys(bid));
        EXPECT_TRUE(logs.contains("checkTrophys(" + std::to_string(bid) + "): INCOMPLETE"));
    }
    // A failed check must not save anything, not even an unset token.
    EXPECT_TRUE(onDisk().all().empty());
    EXPECT_TRUE(pool().empty());
}

TEST_F(TrophyDtoTest, EarnedAbilitiesArePutOnWhenShownAndTakenOffAgain) {
    load();
    BirdState start;
    start.bid = 100039; // upper fist, jump +1, double crystal
    eng::RefPtr<Bird> bird = makeBird(start);
    RecordingItemPanel panel;
    // Item 1 is the extra jump. With it refused, the bird's other two items are still shown and
    // the jump ability stays off.
    panel.refused = {1};
    g->setBirdAbility(bird.get(), &panel, true);
    EXPECT_EQ(panel.shown, (std::vector<RogueItemType>{26, 40}));
    EXPECT_TRUE(panel.count);
    EXPECT_TRUE(bird->getUpperFist());
    EXPECT_TRUE(bird->getDoubleCrystal());
    EXPECT_FALSE(bird->getCanDoubleJump());

    bird->setCanDoubleJump(true); // bought in the run: not the bird's own, stays
    // Only what was put on as the bird's own comes off. The refused jump never got the default
    // mark, so the one bought later survives, while items 26 and 40 lose both ability and mark.
    g->flushBirdAbility(bird.get(), &panel);
    EXPECT_FALSE(bird->getUpperFist());
    EXPECT_FALSE(bird->getDoubleCrystal());
    EXPECT_TRUE(bird->getCanDoubleJump());
    EXPECT_FALSE(g->getRougeItemById(26)->getHasDefault());
    EXPECT_FALSE(g->getRougeItemById(40)->getHasDefault());
}

TEST_F(TrophyDtoTest, RootBirdGetsOnlyItsTakenFilledSlots) {
    SavedKeys::setRootBirdSlot(0, 4);  // threshold 1, taken below
    SavedKeys::setRootBirdSlot(1, 12); // threshold 3, reached but not taken
    load();
    // Experience 3 reaches both thresholds, 1 and 3, so the token set next is the only difference
    // between the two slots.
    SavedKeys::setExpInt(100101, "RPG_EXP_MAIN_SPECIAL", 3);
    SavedKeys::setExpToken(100101, "RPG_EXP_MAIN_SPECIAL", 0, true);
    eng::RefPtr<Bird> bird = makeBird();
    RecordingItemPanel panel;
    g->setBirdAbility(bird.get(), &panel, false);
    EXPECT_EQ(panel.shown, (std::vector<RogueItemType>{4}));
    EXPECT_TRUE(bird->getCanFly());
    EXPECT_FALSE(bird->getBreakStone());
}
