#include "StairFixture.h"

#include "actors/Bird.h"
#include "core/LevelBlockerDto.h"
#include "scenes/rogue/FloorMirror.h"
#include "scenes/rogue/PattenCycle.h"

#include "engine/Log.h"
#include "engine/Ref.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class StairCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = eng::FileUtils::getInstance()->getSearchPaths();
        GlobalData::purgeGlobalData();
        loadStairFixture();
        bird = Bird::create();
        bird->setBid(1);
    }
    void TearDown() override {
        bird = nullptr;
        GlobalData::purgeGlobalData();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }
    std::vector<std::string> ids(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(cycle.next(bird.get(), false).id);
        }
        return out;
    }

    PattenCycle cycle;
    eng::RefPtr<Bird> bird;
    eng::LogCapture log;

private:
    std::vector<std::string> savedPaths_;
};

TEST_F(StairCycleTest, NineAPatternStageOfNormalsShopsAndBoss) {
    std::vector<std::string> run = ids(18);
    // The 4th and 13th are the second shop, the 8th and 17th the ordinary shop, the 9th and 18th bosses.
    EXPECT_EQ(run[3], "shop_second");
    EXPECT_EQ(run[7], "shop");
    EXPECT_EQ(run[8], "BOSS_MONKEY_NEW_PHASE_0");
    EXPECT_EQ(run[12], "shop_second");
    EXPECT_EQ(run[16], "shop");
    EXPECT_EQ(run[17], "BOSS_MONKEY_NEW_PHASE_2");
    for (int k : {0, 1, 2, 4, 5, 6, 9, 10, 11, 13, 14, 15}) {
        EXPECT_EQ(fixturePatten(run[size_t(k)].c_str())->getLevel() > 0, true) << "pattern " << k + 1;
    }
    EXPECT_EQ(cycle.getBossStage(), 2);
    EXPECT_FLOAT_EQ(cycle.getFollowRate(), 0.7f);
    // Normal and boss patterns count as segments; shops do not.
    EXPECT_EQ(cycle.getSegmentCount(), 14);
    EXPECT_EQ(cycle.getProcess(), 12);
}

TEST_F(StairCycleTest, AfterTheSixthBossOnlyFinalStagesFollow) {
    std::vector<std::string> run = ids(54);
    EXPECT_EQ(run[53], "BOSS_MONKEY_NEW_PHASE_999");
    EXPECT_EQ(cycle.getBossStage(), PattenCycle::kFinalBossStage);
    EXPECT_FLOAT_EQ(cycle.getFollowRate(), 1.0f);
    const std::set<std::string> finals = {"final_stage001", "final_stage002", "final_stage003",
                                          "final_stage004"};
    for (const std::string& id : ids(20)) {
        EXPECT_TRUE(finals.count(id)) << id;
    }
    EXPECT_EQ(std::count(run.begin(), run.end(), "BOSS_MONKEY_NEW_PHASE_9"), 0);
}

TEST_F(StairCycleTest, FinalStagesFromTheDraw) {
    const struct {
        float r;
        const char* id;
    } cases[] = {{0.0f, "final_stage001"},  {0.16f, "final_stage001"}, {0.17f, "final_stage002"},
                 {0.49f, "final_stage002"}, {0.5f, "final_stage003"},  {0.83f, "final_stage003"},
                 {0.84f, "final_stage004"}, {0.999f, "final_stage004"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PattenCycle::finalStageId(c.r), c.id) << c.r;
    }
}

TEST_F(StairCycleTest, TheDrawAvoidsTheLastFiveAndEndsWithFewCandidates) {
    std::vector<int> draws;
    for (int i = 0; i < 300; ++i) {
        draws.push_back(cycle.drawIndex(7));
    }
    for (size_t i = 1; i < draws.size(); ++i) {
        for (size_t back = 1; back <= 5 && back <= i; ++back) {
            ASSERT_NE(draws[i], draws[i - back]) << "draw " << i;
        }
    }
    // With five or fewer candidates a repeat has to come; the draw still ends and stays in range.
    for (int n : {1, 3, 5}) {
        cycle.clearRecent();
        for (int i = 0; i < 50; ++i) {
            int index = cycle.drawIndex(n);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, n);
        }
    }
}

TEST_F(StairCycleTest, DifficultyFollowsTheWaveAndTagsBlockTheirTwins) {
    // The first wave row: levels 1, 1, 1, 1, 2, 2, ... for the normal patterns.
    std::vector<std::string> run = ids(7);
    EXPECT_TRUE(log.contains("tick_stair(): update difficuteLevel [-1 -> 1]"));
    EXPECT_TRUE(log.contains("tick_stair(): te_lv[0] patten_process[1] difficuteLevel[1]"));
    EXPECT_TRUE(log.contains("tick_stair(): update difficuteLevel [1 -> 2]"));
    EXPECT_EQ(fixturePatten(run[5].c_str())->getLevel(), 2);
    EXPECT_EQ(fixturePatten(run[6].c_str())->getLevel(), 2);
    // two_a and two_b share a tag: once one of them is laid the other is gone for the run.
    int pair = 0;
    for (const std::string& id : run) {
        pair += id == "two_a" || id == "two_b";
    }
    for (const std::string& id : ids(40)) {
        pair += id == "two_a" || id == "two_b";
    }
    EXPECT_LE(pair, 1);
}

TEST_F(StairCycleTest, APlacedTagTakesItsTwinOutOfTheFilterset) {
    GlobalData* g = GlobalData::shareGlobalData();
    // Level 2 keeps only the two patterns that share the tag "pair".
    std::erase_if(*g->getLevelset(1), [](const auto& p) { return std::string(p->getLvTag()) != "pair"; });
    cycle.reset(0, 4); // the next normal pattern is of level 2
    PattenCycle::Choice first = cycle.next(bird.get(), false);
    ASSERT_TRUE(first.id == "two_a" || first.id == "two_b") << first.id;
    EXPECT_TRUE(log.contains("==================>> tick_stair(): Block Level[2] Tag[pair]"));
    EXPECT_TRUE(g->getFilterset()->empty());
    // A filterset with nothing left lays nothing.
    EXPECT_EQ(cycle.next(bird.get(), false).patten, nullptr);
}

TEST(FloorMirrorTest, ReadsTheRowFromTheOtherSide) {
    const struct {
        const char* floor;
        const char* mirrored;
    } cases[] = {
        // Side fans 1, 0 and columns 0, m, h, T.
        {"10+0nmnhnT", "01+Tnhnmn0"},
        // The boundaries turn with the columns; the row kind stays.
        {"00@0YJnTLE", "00@ELTnJY0"},
        // Items and their values follow their columns.
        {"00-0n0n0n012000100", "00-0n0n0n000210010"},
        // A short item group is filled with nothing first.
        {"00-0n0n0n012", "00-0n0n0n00021"},
        {"00-0n0n0n012340", "00-0n0n0n043210000"},
        // Too short to be a row: left alone.
        {"00-0n0", "00-0n0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloorMirror::mirror(c.floor), c.mirrored) << c.floor;
        EXPECT_EQ(FloorMirror::mirror(FloorMirror::mirror(c.mirrored)), c.mirrored) << c.floor;
    }
}

} // namespace
