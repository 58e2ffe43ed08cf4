#include "ProgressTestSupport.h"

#include "core/RougeItemRegistry.h"
#include "engine/Log.h"

#include <functional>
#include <initializer_list>

namespace {

using State = AbilityBird::State;

class RougeItemDtoTest : public ProgressPoolTest {
protected:
    void SetUp() override { RougeItemRegistry::createItems(items); }
    RougeItemDto* item(RogueItemType type) { return RougeItemRegistry::find(items, type); }
    // Applies the items in order, returning what the last one returned.
    int apply(AbilityBird& bird, std::initializer_list<RogueItemType> types) {
        int result = 0;
        for (RogueItemType t : types) {
            result = item(t)->flushBird(&bird, true);
        }
        return result;
    }
    RougeItemRegistry::List items;
};

struct EffectCase {
    RogueItemType type;
    std::function<void(State&)> before; // the bird the item is applied to (a fresh one by default)
    std::function<void(State&)> change; // what the item must change, and nothing else
    const char* log;
};

} // namespace

TEST_F(RougeItemDtoTest, EachItemChangesExactlyItsOwnPropertyAndSaysSo) {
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
             s.hp = 2;
             s.recoveries = 1;
         },
         "Recover 1 HP"},
        {22, {}, [](State& s) { s.recoveries = 1; }, "Recover 1 HP"}, // already full: only the sparkle
        {23, [](State& s) { s.hp = 1; },
         [](State& s) {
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
        AbilityBird bird;
        if (c.before) {
            c.before(bird.s);
        }
        State expected = bird.s;
        c.change(expected);
        eng::LogCapture logs;
        EXPECT_EQ(item(c.type)->flushBird(&bird, false), -1);
        EXPECT_TRUE(bird.s == expected);
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_EQ(logs.lines()[0], std::string("RougeItemDto::flushBird(): ") + c.log);
    }
}

TEST_F(RougeItemDtoTest, HundredCoinsArePaidByTheCallerAndLeaveTheBirdAlone) {
    AbilityBird bird;
    bird.s.hp = 2;
    State before = bird.s;
    eng::LogCapture logs;
    EXPECT_EQ(item(42)->flushBird(&bird, true), 100);
    EXPECT_TRUE(bird.s == before);
    EXPECT_TRUE(logs.contains("RougeItemDto::flushBird(): 100 Coin"));
}

TEST_F(RougeItemDtoTest, ExtraJumpsStackAndEndWithTheirRound) {
    struct Case {
        const char* name;
        std::initializer_list<RogueItemType> applied;
        bool doubleJump, tripleJump, oneRound;
    };
    const Case cases[] = {
        {"permanent then one-round", {1, 2}, true, true, false},
        {"one-round alone", {2}, true, false, true},
        {"two one-round", {2, 2}, true, true, true},
        // Buying the permanent jump while a one-round one is active keeps the double jump for good.
        {"one-round then permanent", {2, 1}, true, true, false},
    };
    for (const Case& c : cases) {
        AbilityBird bird;
        apply(bird, c.applied);
        EXPECT_EQ(bird.s.canDoubleJump, c.doubleJump) << c.name;
        EXPECT_EQ(bird.s.canTribleJump, c.tripleJump) << c.name;
        EXPECT_EQ(bird.s.oneRoundDj, c.oneRound) << c.name;
    }
}

TEST_F(RougeItemDtoTest, StoppedScrollIsNotUndoneBySlowingIt) {
    AbilityBird bird;
    apply(bird, {10, 9});
    EXPECT_FLOAT_EQ(bird.s.scrollSpeed, -0.5f);
}

TEST_F(RougeItemDtoTest, ReversingTakesThePermanentAbilityAwayAgain) {
    const EffectCase cases[] = {
        {1, [](State& s) { s.canDoubleJump = true; }, [](State& s) { s.canDoubleJump = false; }, "Jump +1"},
        // A one-round double jump is not the permanent one: it stays.
        {1, [](State& s) { s.canDoubleJump = s.oneRoundDj = true; }, [](State&) {}, "Jump +1"},
        {1, [](State& s) { s.canDoubleJump = s.canTribleJump = true; },
         [](State& s) {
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
        AbilityBird bird;
        if (c.before) {
            c.before(bird.s);
        }
        State expected = bird.s;
        c.change(expected);
        eng::LogCapture logs;
        item(c.type)->reverseBird(&bird);
        EXPECT_TRUE(bird.s == expected);
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_EQ(logs.lines()[0], std::string("RougeItemDto::reverseBird(): ") + c.log);
    }
}
