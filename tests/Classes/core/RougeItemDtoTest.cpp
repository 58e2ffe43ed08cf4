/*
 * Checks what the rogue items do to a bird when they are applied with flushBird and taken back
 * with reverseBird. A bird is built from a State, the item acts on it, and readBird turns the bird
 * back into a State that is compared as a whole, so a side effect on another property in it fails
 * the test too. The log line and the return value are checked along the way. Further tests cover
 * how jump items combine over a round, and the sparkle and sound of a recovery.
 */
#include "ProgressTestSupport.h"

#include "core/RougeItemRegistry.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <functional>
#include <initializer_list>

namespace {

using State = BirdState;

class RougeItemDtoTest : public ProgressGlobalTest {
protected:
    void SetUp() override {
        ProgressGlobalTest::SetUp();
        RougeItemRegistry::createItems(items);
    }
    // The tests use the result without a null check, so ask only for types that have an item in
    // the list.
    RougeItemDto* item(RogueItemType type) { return RougeItemRegistry::find(items, type); }
    // A bird with these properties, no sound played yet.
    static eng::RefPtr<Bird> birdWith(const State& s) {
        // Works only while the installed audio backend is the recording one. The clearing makes
        // later sound counts start from zero for this bird.
        dynamic_cast<eng::RecordingAudio*>(eng::Audio::get())->clearEvents();
        return makeBird(s);
    }
    // Applies the items in order to a fresh bird and gives back its properties.
    State apply(std::initializer_list<RogueItemType> types) {
        // One bird takes all the items, so a later item sees what the earlier ones left behind.
        eng::RefPtr<Bird> bird = birdWith({});
        for (RogueItemType t : types) {
            item(t)->flushBird(bird, true);
        }
        return readBird(*bird);
    }
    // The log lines of the item operations.
    static std::vector<std::string> itemLines(const eng::LogCapture& logs) {
        std::vector<std::string> out;
        for (const std::string& line : logs.lines()) {
            // A match at position 0 means that the line starts with the prefix. Lines logged by
            // other classes are dropped, which lets the callers compare the whole list with a
            // single expected line.
            if (line.rfind("RougeItemDto::", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    RougeItemRegistry::List items;
};

// One row of the apply and reverse tables. The log text is what follows the function prefix, which
// each test adds for itself.
struct EffectCase {
    RogueItemType type;
    std::function<void(State&)> before; // the bird the item is applied to (a fresh one by default)
    std::function<void(State&)> change; // what the item must change, and nothing else
    const char* log;
};

} // namespace

TEST_F(RougeItemDtoTest, EachItemChangesExactlyItsOwnPropertyAndSaysSo) {
    // Several rows depend on the bird they start from. Item 2 gives the double jump with its
    // one-round mark, but on a bird that already has the double jump it gives the triple jump and
    // leaves the mark alone. Attack adds up, 1 + 3 = 4. Item 9 takes the scroll speed from 0 to
    // -0.25 but does not touch a bird that is already at -0.5.
    const EffectCase cases[] = {
        {1, {}, [](State& s) { s.canDoubleJump = true; }, "Jump +1"},
        {2, {}, [](State& s) { s.canDoubleJump = s.oneRoundDj = true; }, "[1 round] Jump +1"},
        {2, [](State& s) { s.canDoubleJump = true; }, [](State& s) { s.canTribleJump = true; },
         "[1 round] Jump +1"},
        {3, {}, [](State& s) { s.runSpeed = 0.1f; }, "Run speed +10%"},
        {4, {}, [](State& s) { s.canFly = true; }, "Can fly"},
        {5, {}, [](State& s) { s.flySpeed = 0.1f; }, "Fly speed +10%"},
        {6, {}, [](State& s) { s.attack = 1; }, "Attack +1"},
        {7, {}, [](State& s) { s.attack = 2; }, "Attack +2"},
        {8, [](State& s) { s.attack = 1; }, [](State& s) { s.attack = 4; }, "Attack +3"},
        {9, {}, [](State& s) { s.scrollSpeed = -0.25f; }, "Auto scroll speed -"},
        {9, [](State& s) { s.scrollSpeed = -0.5f; }, [](State&) {}, "Auto scroll speed -"},
        {10, {}, [](State& s) { s.scrollSpeed = -0.5f; }, "Stop auto scroll"},
        {11, {}, [](State& s) { s.coinRate = 0.1f; }, "Double coin rate +10%"},
        {12, {}, [](State& s) { s.breakStone = true; }, "Break stones"},
        {13, {}, [](State& s) { s.throughStone = true; }, "Through stones"},
        {14, {}, [](State& s) { s.noSpring = true; }, "No more spring"},
        {15, {}, [](State& s) { s.maxHp = s.hp = 4; }, "Max HP +1"},
        {16, {}, [](State& s) { s.bodyScale = 0.5f; }, "[1 round] Small body"},
        {17, {}, [](State& s) { s.blackHole = true; }, "[1 round] Auto collect coins"},
        {18, {}, [](State& s) { s.avoidBomb = true; }, "[1 round] Avoid bomb damage"},
        {19, {}, [](State& s) { s.avoidGround = true; }, "[1 round] Avoid ground damage"},
        {20, {}, [](State& s) { s.avoidNpc = true; }, "[1 round] Avoid npc damage"},
        {21, {}, [](State& s) { s.rDoubleCoin = true; }, "[1 round] Double Coin"},
        {22, [](State& s) { s.hp = 1; },
         [](State& s) {
             // One point is added, 1 + 1 = 2, and not a refill to the full 3.
             s.hp = 2;
             s.recoveries = 1;
         },
         "Recover 1 HP"},
        {22, {}, [](State& s) { s.recoveries = 1; }, "Recover 1 HP"}, // already full: only the sparkle
        {23, [](State& s) { s.hp = 1; },
         [](State& s) {
             // HP goes from 1 straight to the full 3. Besides the single sparkle, the full
             // recovery also shows up in eatHpRecoverAll, which item 22 leaves alone.
             s.hp = 3;
             s.eatHpRecoverAll = 1;
             s.recoveries = 1;
         },
         "Recover all HP"},
        {24, {}, [](State& s) { s.shadowKick = true; }, "Shadow kick"},
        {26, {}, [](State& s) { s.upperFist = true; }, "Upper fist"},
        {28, {}, [](State& s) { s.slash = true; }, "Slash NPC"},
        {30, {}, [](State& s) { s.goldFinger = true; }, "Golden fist"},
        {32, {}, [](State& s) { s.vampire = true; }, "Vampire tooth"},
        {34, {}, [](State& s) { s.miner = true; }, "Miner"},
        {36, {}, [](State& s) { s.spliter = true; }, "Spliter"},
        {38, {}, [](State& s) { s.yukihime = true; }, "Yukihime"},
        {40, {}, [](State& s) { s.doubleCrystal = true; }, "Double crystal"},
        {63, {}, [](State&) {}, "default"},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.type);
        State start;
        // Rows that give {} hold an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (c.before) {
            c.before(start);
        }
        // The expectation starts as a copy of the input, so a row only has to name what differs.
        State expected = start;
        c.change(expected);
        eng::RefPtr<Bird> bird = birdWith(start);
        // The capture starts after the bird is built, so it covers the item operation alone.
        eng::LogCapture logs;
        // -1 means that there are no coins for the caller to pay out; compare item 42, which
        // returns an amount.
        EXPECT_EQ(item(c.type)->flushBird(bird, false), -1);
        EXPECT_TRUE(readBird(*bird) == expected);
        // The whole list is compared, so an item that logs twice or not at all fails as well.
        EXPECT_EQ(itemLines(logs),
                  (std::vector<std::string>{std::string("RougeItemDto::flushBird(): ") + c.log}));
    }
}

TEST_F(RougeItemDtoTest, HundredCoinsArePaidByTheCallerAndLeaveTheBirdAlone) {
    State before;
    // HP starts below full so that an unwanted recovery would show in the comparison.
    before.hp = 2;
    eng::RefPtr<Bird> bird = birdWith(before);
    eng::LogCapture logs;
    // The amount is only returned. A caller that ignores the result loses the coins for the
    // player.
    EXPECT_EQ(item(42)->flushBird(bird, true), 100);
    EXPECT_TRUE(readBird(*bird) == before);
    EXPECT_TRUE(logs.contains("RougeItemDto::flushBird(): 100 Coin"));
}

TEST_F(RougeItemDtoTest, ExtraJumpsStackAndEndWithTheirRound) {
    struct Case {
        const char* name;
        std::initializer_list<RogueItemType> applied;
        bool doubleJump, tripleJump, oneRound;
        // There is no such field for the triple jump, because it is gone after the round in all of
        // these cases.
        bool doubleJumpAfterRound;
    };
    // The one-round mark says whether the double jump itself is on loan. For {1, 2} the double
    // jump is permanent and item 2 adds the triple jump, so the mark stays false and the refresh
    // removes just the triple. For {2, 2} the first item sets the mark and the second adds the
    // triple jump, and the refresh removes both.
    const Case cases[] = {
        {"permanent then one-round", {1, 2}, true, true, false, true},
        {"one-round alone", {2}, true, false, true, false},
        {"two one-round", {2, 2}, true, true, true, false},
        // Buying the permanent jump while a one-round one is active keeps the double jump for good.
        {"one-round then permanent", {2, 1}, true, true, false, true},
    };
    for (const Case& c : cases) {
        eng::RefPtr<Bird> bird = birdWith({});
        for (RogueItemType t : c.applied) {
            item(t)->flushBird(bird, true);
        }
        EXPECT_EQ(bird->getCanDoubleJump(), c.doubleJump) << c.name;
        EXPECT_EQ(bird->getCanTribleJump(), c.tripleJump) << c.name;
        EXPECT_EQ(bird->getOneRoundDj(), c.oneRound) << c.name;
        // The flags are read before and after this call, since the refresh is what ends the
        // one-round abilities.
        bird->roundRougeItemRefresh(); // the next shop
        EXPECT_EQ(bird->getCanDoubleJump(), c.doubleJumpAfterRound) << c.name;
        EXPECT_FALSE(bird->getCanTribleJump()) << c.name;
    }
}

TEST_F(RougeItemDtoTest, StoppedScrollIsNotUndoneBySlowingIt) {
    // Item 10 sets -0.5 and item 9 alone would give -0.25. The order is the point here: slowing
    // after stopping must not set the scroll moving again.
    EXPECT_FLOAT_EQ(apply({10, 9}).scrollSpeed, -0.5f);
}

TEST_F(RougeItemDtoTest, ReversingTakesThePermanentAbilityAwayAgain) {
    // Here before sets up a bird that holds the ability, and change describes what is left once
    // the item is taken back. Amounts are subtracted and not reset: attack 4 less item 8 leaves 1,
    // and run speed 0.2 less item 3 leaves 0.1. The attack rows expect a lower-case "attack" in
    // the log, unlike the apply table, and the comparison is exact.
    const EffectCase cases[] = {
        {1, [](State& s) { s.canDoubleJump = true; }, [](State& s) { s.canDoubleJump = false; }, "Jump +1"},
        // A one-round double jump is not the permanent one: it stays.
        {1, [](State& s) { s.canDoubleJump = s.oneRoundDj = true; }, [](State&) {}, "Jump +1"},
        {1, [](State& s) { s.canDoubleJump = s.canTribleJump = true; },
         [](State& s) {
             // The bird had two extra jumps, one permanent and one for the round. Taking the
             // permanent one away leaves a single extra jump, so the triple jump goes and the
             // double jump stays, now marked as one-round so that the next refresh ends it.
             s.canTribleJump = false;
             s.oneRoundDj = true;
         },
         "Jump +1"},
        {3, [](State& s) { s.runSpeed = 0.2f; }, [](State& s) { s.runSpeed = 0.1f; }, "Run speed +10%"},
        {4, [](State& s) { s.canFly = true; }, [](State& s) { s.canFly = false; }, "Can fly"},
        {5, [](State& s) { s.flySpeed = 0.1f; }, [](State& s) { s.flySpeed = 0; }, "Fly speed +10%"},
        {6, [](State& s) { s.attack = 4; }, [](State& s) { s.attack = 3; }, "attack +1"},
        {7, [](State& s) { s.attack = 4; }, [](State& s) { s.attack = 2; }, "attack +2"},
        {8, [](State& s) { s.attack = 4; }, [](State& s) { s.attack = 1; }, "attack +3"},
        {9, [](State& s) { s.scrollSpeed = -0.25f; }, [](State& s) { s.scrollSpeed = 0; },
         "Auto scroll speed -"},
        {10, [](State& s) { s.scrollSpeed = -0.5f; }, [](State& s) { s.scrollSpeed = 0; },
         "Stop auto scroll"},
        {11, [](State& s) { s.coinRate = 0.1f; }, [](State& s) { s.coinRate = 0; }, "Double coin rate +10%"},
        {12, [](State& s) { s.breakStone = true; }, [](State& s) { s.breakStone = false; }, "Break stones"},
        {13, [](State& s) { s.throughStone = true; }, [](State& s) { s.throughStone = false; },
         "Through stones"},
        {14, [](State& s) { s.noSpring = true; }, [](State& s) { s.noSpring = false; }, "No more spring"},
        {15, [](State& s) { s.maxHp = s.hp = 4; }, [](State& s) { s.maxHp = s.hp = 3; }, "Max HP +1"},
        {24, [](State& s) { s.shadowKick = true; }, [](State& s) { s.shadowKick = false; }, "Shadow kick"},
        {26, [](State& s) { s.upperFist = true; }, [](State& s) { s.upperFist = false; }, "Upper fist"},
        {28, [](State& s) { s.slash = true; }, [](State& s) { s.slash = false; }, "Slash NPC"},
        {30, [](State& s) { s.goldFinger = true; }, [](State& s) { s.goldFinger = false; }, "Golden fist"},
        {32, [](State& s) { s.vampire = true; }, [](State& s) { s.vampire = false; }, "Vampire tooth"},
        {34, [](State& s) { s.miner = true; }, [](State& s) { s.miner = false; }, "Miner"},
        {36, [](State& s) { s.spliter = true; }, [](State& s) { s.spliter = false; }, "Spliter"},
        {38, [](State& s) { s.yukihime = true; }, [](State& s) { s.yukihime = false; }, "Yukihime"},
        {40, [](State& s) { s.doubleCrystal = true; }, [](State& s) { s.doubleCrystal = false; },
         "Double crystal"},
        {16, [](State& s) { s.bodyScale = 0.5f; }, [](State&) {},
         "default"}, // one-round items are not reversed
        {22, {}, [](State&) {}, "default"},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.type);
        State start;
        if (c.before) {
            c.before(start);
        }
        State expected = start;
        c.change(expected);
        eng::RefPtr<Bird> bird = birdWith(start);
        eng::LogCapture logs;
        item(c.type)->reverseBird(bird);
        // For the rows with an empty change this proves that the bird was left untouched, and the
        // log line must still be written.
        EXPECT_TRUE(readBird(*bird) == expected);
        EXPECT_EQ(itemLines(logs),
                  (std::vector<std::string>{std::string("RougeItemDto::reverseBird(): ") + c.log}));
    }
}

TEST_F(RougeItemDtoTest, RecoverySparklesInTheMiddleOfTheBirdAndIsHeardOnlyWithSoundOn) {
    // FileUtils is one shared instance, so the old path list is saved here and put back at the
    // end.
    std::vector<std::string> paths = eng::FileUtils::getInstance()->getSearchPaths();
    eng::FileUtils::getInstance()->addSearchPath(TWEEBLOOM_RESOURCES, true);
    for (bool sound : {true, false}) {
        // Set before the item is applied, because the sound switch is read from the global during
        // the recovery.
        g->setIsSound(sound);
        eng::RefPtr<Bird> bird = birdWith({});
        // The size has to be known before the item acts: half of 40 x 50 is the expected sparkle
        // position (20, 25).
        bird->setContentSize(eng::Size(40, 50));
        item(23)->flushBird(bird, false);
        // birdWith cleared the recorded events, so the count covers this pass of the loop alone.
        EXPECT_EQ(recoverySounds(), sound ? 1 : 0);
        // An assertion and not an expectation, because the next lines index the first child.
        ASSERT_EQ(bird->getChildren().size(), 1u);
        EXPECT_EQ(bird->getChildren()[0]->getPosition(), eng::Vec2(20, 25));
        EXPECT_EQ(bird->getChildren()[0]->getZOrder(), 1);
    }
    eng::FileUtils::getInstance()->setSearchPaths(paths);
}
