/*
 * Checks how a stage file becomes a StageDto and how that record behaves once it is in use. load()
 * makes sure that the patterns are there, reads one stage file and hands back the newest stage.
 * The order matters, because the floor candidates of a stage point at records of the pattern
 * catalogue. Stage 1 of the fixture fills every kind of record, stage 2 shows the defaults, stage
 * 3 has no file and stage 4 is full of mistakes. The last tests change a loaded stage to check
 * look-ups, the reset of an attempt and the random choice of a pattern.
 */
#include "DataTestSupport.h"

#include "core/MathUtil.h"
#include "data/StageDto.h"

#include <cfloat>
#include <map>
#include <string>
#include <vector>

namespace {

class StageLoadTest : public DataTest {
protected:
    // The fixture's patterns, then the stage files asked for.
    StageDto* load(int number) {
        useFixture("stages");
        // A second load() in the same test keeps the patterns it finds. Reading them again would
        // add each one twice and fill the report with duplicate ids.
        if (g()->getPattens() == nullptr) {
            g()->pattenCatalogue().recreate();
            loader()->loadPattenData(1, false);
        }
        loader()->loadStageData(number);
        const RecordList<StageDto>* stages = g()->getStages();
        // Null means that no stage has been loaded at all. When a later load adds nothing, back()
        // is still the stage from before, so a test that loads twice cannot rely on null to notice
        // it.
        return stages && !stages->empty() ? stages->back().get() : nullptr;
    }
    // Serves the items of a stage and those of a target alike, and keeps their order.
    static std::vector<std::string> ids(const std::vector<eng::RefPtr<ItemDto>>& items) {
        std::vector<std::string> out;
        for (const auto& i : items) {
            out.emplace_back(i->getItemId());
        }
        return out;
    }
};

TEST_F(StageLoadTest, EveryRecordOfAStageFile) {
    StageDto* s = load(1);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(log.contains("Loading... data/Stage_0001.xml"));
    EXPECT_EQ(s->getStageId(), 1);
    EXPECT_EQ(s->getDefaultPlayer(), 1);
    EXPECT_EQ(s->getNPCNumber(), 3);
    EXPECT_EQ(s->getNPCHP(), 4);
    EXPECT_EQ(s->getNPCAttack(), 1);
    EXPECT_EQ(s->getNPCAvatar(), 100303);
    EXPECT_EQ(s->getTrainingSkills(), (std::vector<std::string>{"ROGUE_ITME_SLASH", "ROGUE_ITME_JUMP_PLUS"}));
    EXPECT_FLOAT_EQ(s->getBaseScore(), 1000);
    EXPECT_FLOAT_EQ(s->getTimeLimit(), 90.5f);
    EXPECT_EQ(s->getTotalFloor(), 60);
    EXPECT_EQ(s->getRestFloorGap(), 9);
    const float rates[] = {s->getCloudRateByFloor(), s->getColorCloudRate(), s->getWallRate(),
                           s->getThunderCloudRate(), s->getMoveCloudRate(),  s->getVFanRate(),
                           s->getVFanUpRate(),       s->getHFanRate(),       s->getHFanRightRate(),
                           s->getJellyRate(),        s->getBalloonRate(),    s->getSpringCloudRate()};
    // The twelve values all differ, so a rate that lands in another one's field cannot pass
    // unnoticed.
    const float expected[] = {0.6f, 0.1f, 0.05f, 0.02f, 0.08f, 0.03f, 0.7f, 0.04f, 0.5f, 0.06f, 0.07f, 0.09f};
    for (size_t i = 0; i < std::size(rates); ++i) {
        EXPECT_FLOAT_EQ(rates[i], expected[i]) << "rate " << i;
    }
    EXPECT_FLOAT_EQ(s->getFloorRate(), 0.6f);
    EXPECT_EQ(s->getCanFly(), 0);
    EXPECT_EQ(s->getCanDoubleJump(), 1);
    EXPECT_EQ(s->getNewItem1(), 12);
    EXPECT_EQ(s->getNewItem2(), 0);
    EXPECT_EQ(s->getNewItem3(), 3);
    EXPECT_STREQ(s->getTitle(), "First steps");
    EXPECT_STREQ(s->getComment(), "Climb sixty floors.");

    ASSERT_EQ(s->getScreenLocks().size(), 2u);
    EXPECT_EQ(s->getScreenLocks()[1]->getLockFloor(), 50);
    EXPECT_EQ(s->getScreenLocks()[1]->getUnlockType(), 0);
    EXPECT_EQ(s->getScreenLocks()[1]->getUnlockValue(), 52);
    EXPECT_TRUE(log.contains("ScreenLock: Will lock screen at floor 40, unlock type[1]->value[0]."));

    // Backgrounds end up in reverse file order.
    ASSERT_EQ(s->getBackGrounds().size(), 2u);
    EXPECT_STREQ(s->getBackGrounds()[0]->getBgUrl(), "sky_b.png");
    EXPECT_STREQ(s->getBackGrounds()[0]->getMaskUrl(), "mask_b.png");
    EXPECT_STREQ(s->getBackGrounds()[1]->getBgUrl(), "sky_a.png");
    EXPECT_STREQ(s->getBackGrounds()[1]->getBgmUrl(), "a.mp3");
    EXPECT_TRUE(log.contains("BackGround: [sky_b.png][mask_b.png][b.mp3]."));

    // Both bosses have the id BOSS_KABA and differ in the floor where they appear, 40 and 55. The
    // look-ups by id and the kill count are tested with this pair.
    ASSERT_EQ(s->getBosses().size(), 2u);
    EXPECT_STREQ(s->getBosses()[0]->getBossId(), "BOSS_KABA");
    EXPECT_EQ(s->getBosses()[0]->getHp(), 12);
    EXPECT_EQ(s->getBosses()[1]->getHp(), 0) << "a boss without <Hp> has 0";
    EXPECT_EQ(s->getBosses()[1]->getBossAppearAt(), 55);
    EXPECT_TRUE(log.contains("BOSS: [BOSS_KABA][HP:12] will appear at floor 40"));

    ASSERT_EQ(s->getOpeds().size(), 1u);
    EXPECT_STREQ(s->getOpeds()[0]->getAniId(), "story010");
    EXPECT_EQ(s->getOpeds()[0]->getType(), 1);
    EXPECT_STREQ(s->getOpeds()[0]->getAniUrl(), "story010_ENG.ccbi");
    EXPECT_TRUE(log.contains("OPED: [story010][1][story010_ENG.ccbi]"));

    // The special rate's spring and moving rates land in their own fields.
    ASSERT_EQ(s->getSpecialRates().size(), 1u);
    const SpecialRateDto* special = s->getSpecialRates()[0].get();
    EXPECT_FLOAT_EQ(special->getTriggerFloor(), 20);
    EXPECT_FLOAT_EQ(special->getSpringCloudRate(), 0.25f);
    EXPECT_FLOAT_EQ(special->getMoveCloudRate(), 0.15f);
    EXPECT_FLOAT_EQ(special->getBalloonRate(), 0.07f);
    // The trigger floor comes first, then the twelve rates, each with a different value. Spring
    // (0.25) and moving (0.15) stand side by side as the fourth and fifth rate, so a swap of the
    // two would show here as well.
    EXPECT_TRUE(log.contains(
        "SpecialRate: [20][0.4][0.2][0.3][0.25][0.15][0.01][0.02][0.03][0.04][0.05][0.06][0.07]"));

    EXPECT_EQ(s->getFinType(), FINISH_TYPE_NPC_COUNT);
    EXPECT_STREQ(s->getFinTargetId(), "BOSS_KABA");
    // The count is held as a float, which is why the log prints 2 as 2.000000.
    EXPECT_FLOAT_EQ(s->getFinLine(), 2);
    EXPECT_TRUE(
        log.contains("Finish type: [FINISH_TYPE_NPC_COUNT], TargetId: [BOSS_KABA], Line: [2.000000]"));

    ASSERT_EQ(s->getWallSet().size(), 1u);
    EXPECT_EQ(s->getWallSet()[0]->getColumn(), 2);
    EXPECT_EQ(s->getWallSet()[0]->getStartLine(), 10);
    EXPECT_EQ(s->getWallSet()[0]->getEndLine(), 14);

    // Rates 0.2, 0.3 and 0.5 split [0, 1]; the item without a picture takes its share but is left out.
    ASSERT_EQ(ids(s->getItems()), (std::vector<std::string>{"coin_type_star", "coin_type_moon"}));
    // Each share starts where the one before it ends: the star has 0 to 0.2, the item without a
    // picture 0.2 to 0.5 and the moon 0.5 to 1. The gap is not closed, so a roll of 0.3 belongs to
    // no item in the list, and the moon keeps its half.
    EXPECT_FLOAT_EQ(s->getItems()[0]->getAppearRateLeft(), 0.0f);
    EXPECT_FLOAT_EQ(s->getItems()[0]->getAppearRateRight(), 0.2f);
    EXPECT_FLOAT_EQ(s->getItems()[1]->getAppearRateLeft(), 0.5f);
    EXPECT_FLOAT_EQ(s->getItems()[1]->getAppearRateRight(), 1.0f);
    EXPECT_TRUE(log.contains("Item[] rate :[0.20, 0.50]"));

    // Patterns by floor: the ordinary patterns found, the unknown id reported with its line.
    std::multimap<int, std::string> floors;
    // A multimap keeps entries with the same key in the order they were added, and == compares
    // them in that order. Floor 5 must therefore give "steps", "springs" and "arena" in just this
    // sequence; the draw further down depends on which one is in the middle.
    for (const auto& [floor, patten] : s->getFloorPattens()) {
        floors.emplace(floor, patten->getId());
    }
    EXPECT_EQ(floors,
              (std::multimap<int, std::string>{{5, "steps"}, {5, "springs"}, {5, "arena"}, {39, "arena"}}));
    // A stage points at the catalogue's own record, unlike <InPatten>, which copies floors. A
    // change made through the stage, such as setCurId(), is thus seen wherever that pattern is
    // used.
    EXPECT_EQ(s->getFloorPattens().find(39)->second.get(), g()->getPattenById("arena"))
        << "shared with the catalogue";
    EXPECT_TRUE(report.contains("data/Stage_0001.xml:118: <Candidate> 'nowhere' is not an ordinary pattern"));

    ASSERT_EQ(s->getTargets().size(), 3u);
    const TargetDto* time = s->getTargets()[0].get();
    EXPECT_EQ(time->getType(), SCORE_TYPE_TOTAL_TIME);
    EXPECT_FLOAT_EQ(time->getStarScore(), 20);
    // For a time target the lines fall, 90, 60, 30, since less time is better. The 60 seconds of
    // the description are the star line.
    EXPECT_FLOAT_EQ(time->getCountLine(), 90);
    EXPECT_FLOAT_EQ(time->getStarLine(), 60);
    EXPECT_FLOAT_EQ(time->getBestLine(), 30);
    EXPECT_FLOAT_EQ(time->getScoreRate(), 0.5f);
    EXPECT_FALSE(time->getStar());
    EXPECT_TRUE(log.contains("SCORE_TYPE[1] Description[Finish within 60 seconds]."));
    const TargetDto* coins = s->getTargets()[1].get();
    EXPECT_EQ(coins->getStarLine(), FLT_MAX) << "FLT_MAX: no count ever beats it";
    EXPECT_EQ(coins->getBestLine(), FLT_MAX);
    EXPECT_EQ(ids(coins->getItems()), (std::vector<std::string>{"coin_type_star", "coin_type_moon"}));
    // The target holds the stage's own item, not a copy, so a count set on the item shows through
    // both lists.
    EXPECT_EQ(coins->getItems()[0].get(), s->getItems()[0].get());
    const TargetDto* boss = s->getTargets()[2].get();
    ASSERT_EQ(boss->getBosses().size(), 1u);
    // With two bosses of the same id the id alone does not settle which one is meant; it is the
    // one at floor 55.
    EXPECT_EQ(boss->getBosses()[0].get(), s->getBosses()[1].get());
    EXPECT_TRUE(log.contains("SCORE_TYPE_BOSS_DEFEAT: Boss[BOSS_KABA] at Floor[55]."));

    // Nothing else is wrong with the file.
    EXPECT_EQ(report.errorCount(), 1u) << report.entries()[0].text();
}

TEST_F(StageLoadTest, TextsComeInTheLoadersLanguage) {
    // Texts are picked while the file is read, so the language has to be set before load().
    setLanguage("JPN");
    StageDto* s = load(1);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->getTitle(), "はじめの一歩");
    EXPECT_STREQ(s->getTargets()[2]->getDescription(), "カバをたおそう");
}

TEST_F(StageLoadTest, AMinimalStageKeepsTheDefaults) {
    StageDto* s = load(2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(report.errorCount(), 0u) << (report.entries().empty() ? "" : report.entries()[0].text());
    EXPECT_EQ(s->getDefaultPlayer(), 0);
    EXPECT_EQ(s->getNPCNumber(), 0);
    // Not every missing element falls back to 0: hit points start at 2 and the avatar at 100301.
    EXPECT_EQ(s->getNPCHP(), 2);
    EXPECT_EQ(s->getNPCAttack(), 0);
    EXPECT_EQ(s->getNPCAvatar(), 100301);
    EXPECT_TRUE(s->getTrainingSkills().empty());
    EXPECT_EQ(s->getCanFly(), 1) << "without <CanFly> the bird may fly";
    EXPECT_EQ(s->getCanDoubleJump(), 1);
    EXPECT_EQ(s->getSpringCloudRate(), 0);
    EXPECT_EQ(s->getWallRate(), 0);
    EXPECT_EQ(s->getFinType(), FINISH_TYPE_FLOOR_COUNT);
    EXPECT_FALSE(s->getIsFinal());
    ASSERT_EQ(s->getBackGrounds().size(), 1u);
    EXPECT_STREQ(s->getBackGrounds()[0]->getBgUrl(), "bg100001_0.png");
    // These are the letters "null", not null pointers, so code that wants to know whether there is
    // a mask or music has to compare the text.
    EXPECT_STREQ(s->getBackGrounds()[0]->getMaskUrl(), "null");
    EXPECT_STREQ(s->getBackGrounds()[0]->getBgmUrl(), "null.mp3");
    EXPECT_TRUE(log.contains("Default BackGround: [bg100001_0.png][null][null.mp3]."));
    // The braces form one initializer_list, so each entry must have the same type; a new list can
    // join as long as its size() returns that type.
    for (const auto& list :
         {s->getBosses().size(), s->getItems().size(), s->getWallSet().size(), s->getScreenLocks().size(),
          s->getOpeds().size(), s->getSpecialRates().size(), s->getFloorPattens().size()}) {
        EXPECT_EQ(list, 0u);
    }
    EXPECT_EQ(s->getTargets()[0]->getType(), SCORE_TYPE_SLIM_CLEAR);
}

TEST_F(StageLoadTest, InitStagesLoadsOnceAndLeavesAMissingFileOut) {
    useFixture("stages");
    g()->setPattenNum(1);
    g()->setStageNum(4);
    // Set before the call to show that initStages() drops points left over from earlier play.
    g()->addPoint(1, 2);
    g()->initStages();
    ASSERT_NE(g()->getStages(), nullptr);
    std::vector<int> loaded;
    for (const auto& s : *g()->getStages()) {
        loaded.push_back(s->getStageId());
    }
    // The gap at 3 does not end the series: file 4 is still read.
    EXPECT_EQ(loaded, (std::vector<int>{1, 2, 4})) << "stage 3 has no file";
    // A numbered file that is not there is one warning of its series.
    EXPECT_TRUE(report.contains("warning: <StageNum> counts files up to data/Stage_0004.xml; "
                                "data/Stage_0003.xml is not there"));
    // The test has loaded no patterns itself, so initStages() must have read them before the
    // stages.
    EXPECT_NE(g()->getPattenById("steps"), nullptr) << "the patterns a stage lays come first";
    EXPECT_FALSE(g()->hasPoint(1, 2)) << "a new eaten-coin memory";

    g()->addPoint(1, 2);
    g()->initStages();
    // A second reading would append the three stages again and give 6. The point set just above is
    // gone all the same, so the coin memory is cleared on each of these calls, whether or not
    // files are read.
    EXPECT_EQ(g()->getStages()->size(), 3u) << "read once per process";
    EXPECT_FALSE(g()->hasPoint(1, 2));
}

TEST_F(StageLoadTest, ABrokenStageNamesEachProblemWithItsLine) {
    StageDto* s = load(4);
    ASSERT_NE(s, nullptr) << "a stage with problems still counts";
    const char* const expected[] = {
        "Stage_0004.xml:3: <DefaultPlayer> '3P' is none of BOTH, 1P, 2P",
        "Stage_0004.xml:4: <NPCNumber> 6 is outside 0 to 5",
        "Stage_0004.xml:6: <TimeLimit> 1200 is outside 1 to 999",
        "Stage_0004.xml:8: <CloudRateByFloor> 1.5 is outside 0 to 1",
        "Stage_0004.xml:2: required element <ColorCloudRate> is missing in <Stage>",
        "Stage_0004.xml:17: <Finish> counts eaten 'coin_type_sun', but the stage has no such <Item>",
        "Stage_0004.xml:23: <Column> 5 is outside 0 to 4",
        "Stage_0004.xml:25: <EndLine> 4 is outside 8 to 9999",
        "Stage_0004.xml:2: warning: the <Item> rates add up to 1.5",
        "Stage_0004.xml:38: <ScoreType> 'SCORE_TYPE_SPEED' is no target type",
        "Stage_0004.xml:43: required element <CountLine> is missing in <Target>",
        "Stage_0004.xml:43: required element <BestLine> is missing in <Target>",
        "Stage_0004.xml:2: the stage has 2 <Target> records; stage play needs three",
        "Stage_0004.xml:2: a <ScreenLock> at floor 10 waits for a boss, but the stage has none",
    };
    for (const char* line : expected) {
        EXPECT_TRUE(report.contains(line)) << line;
    }
    // What was wrong keeps its default; the rest is read.
    EXPECT_EQ(s->getDefaultPlayer(), 0);
    // A number out of range is dropped, not cut to the nearest limit: 6 does not become 5, and
    // 1200 does not become 999. The time limit of 0 left here lies outside the range the file may
    // use.
    EXPECT_EQ(s->getNPCNumber(), 0);
    EXPECT_EQ(s->getTimeLimit(), 0);
    EXPECT_EQ(s->getCloudRateByFloor(), 0);
    EXPECT_EQ(s->getRestFloorGap(), 2);
    EXPECT_EQ(s->getTargets()[0]->getType(), SCORE_TYPE_NONE);

    setLanguage("JPN");
    // Empties the report, so that the message about the title must come from the load in Japanese.
    report.clear();
    load(4);
    EXPECT_TRUE(report.contains("Stage_0004.xml:10: <Title> has no text for the language <JPN>"));
}

TEST_F(StageLoadTest, LookUpsAndTheResetOfAnAttempt) {
    StageDto* s = load(1);
    ASSERT_NE(s, nullptr);
    ItemDto* star = s->getItemById("coin_type_star");
    ASSERT_NE(star, nullptr);
    EXPECT_STREQ(star->getUrl(), "gold01") << "the star coin always shows the gold coin";
    EXPECT_STREQ(s->getItemById("coin_type_moon")->getUrl(), "drop02");
    EXPECT_EQ(s->getItemById("coin_type_sun"), nullptr);

    BossDto* first = s->getBosses()[0].get();
    BossDto* second = s->getBosses()[1].get();
    EXPECT_EQ(s->getBossById("BOSS_KABA"), first);
    first->setIsKilled(true);
    EXPECT_EQ(s->getBossById("BOSS_KABA"), second) << "the first one not beaten";
    // Counts the beaten bosses among those that share the id, here one of two.
    EXPECT_EQ(s->getBossKillCountById("BOSS_KABA"), 1);
    EXPECT_EQ(s->getBossByAppearAt(55), second);
    // The floor must match exactly: the bosses stand at 40 and 55, so 41 finds none.
    EXPECT_EQ(s->getBossByAppearAt(41), nullptr);

    s->getTargets()[0]->setStar(true);
    s->getTargets()[2]->setStar(true);
    // Two of the three targets have their star, and the middle one does not.
    EXPECT_EQ(s->getStarCount(), 2);
    star->setTotalCount(4);
    star->setEatCount(3);
    // This reaches the record shared with the catalogue. If the reset left it alone, the next
    // stage to lay the same pattern would start from 2.
    s->getFloorPattens().begin()->second->setCurId(2);

    // With true, stars and eaten coins survive and the patterns are put back to their start.
    s->resetData(true);
    EXPECT_EQ(s->getStarCount(), 2) << "progress kept";
    EXPECT_EQ(star->getEatCount(), 3);
    EXPECT_EQ(s->getFloorPattens().begin()->second->getCurId(), 0) << "patterns always start again";

    // With false the progress goes too: stars, both coin counts and the beaten bosses, so that
    // "BOSS_KABA" can be found as the first one again.
    s->resetData(false);
    EXPECT_EQ(s->getStarCount(), 0);
    EXPECT_EQ(star->getTotalCount(), 0);
    EXPECT_EQ(star->getEatCount(), 0);
    EXPECT_FALSE(first->getIsKilled());
    EXPECT_EQ(s->getBossKillCountById("BOSS_KABA"), 0);
}

TEST_F(StageLoadTest, APatternOfAFloorIsDrawnWithTheEndsHalfAsOften) {
    StageDto* s = load(1);
    ASSERT_NE(s, nullptr);
    // A floor without candidates gives null, so a caller has to check before it uses the result.
    EXPECT_EQ(s->getPattenByFloor(6), nullptr);
    // With a single candidate there is nothing to draw, so the result is certain without a seed.
    EXPECT_STREQ(s->getPattenByFloor(39)->getId(), "arena");
    EXPECT_TRUE(log.contains("getPattenByFloor(): floor[39], Patten[arena]..."));
    // A fixed seed gives the same draws in each run, so the counts below cannot pass one time and
    // fail the next.
    MathUtil::shareMathUtil()->srand48(7);
    std::map<std::string, int> drawn;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        ++drawn[s->getPattenByFloor(5)->getId()];
    }
    // Three candidates: round(r x 2) gives the middle one half the time.
    EXPECT_NEAR(drawn["steps"], draws / 4, draws / 20);
    EXPECT_NEAR(drawn["springs"], draws / 2, draws / 20);
    EXPECT_NEAR(drawn["arena"], draws / 4, draws / 20);
    // The stage's own look-up hands out the catalogue's record as well, so the two addresses are
    // equal.
    EXPECT_EQ(s->getPattenById("springs"), g()->getPattenById("springs"));
    EXPECT_TRUE(log.contains("getPattenById(): id[springs], Patten[springs]..."));
}

} // namespace
