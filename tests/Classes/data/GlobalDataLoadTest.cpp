/*
 * Checks that the global data file fills GlobalData with its texts, counts, cooldowns, bird
 * points, wave levels, groups and star awards, and what remains when parts of it are missing or
 * wrong. Each test picks a language and a fixture folder, loads either through the loader or
 * through initGlobal(), then reads the getters. Problems are looked for in the report, and in one
 * test in the game's log as well. Values set before a load matter, since a field that cannot be
 * read keeps what it had.
 */
#include "DataTestSupport.h"

#include <cfloat>
#include <vector>

// Needs nothing beyond DataTest; it names the suite.
class GlobalDataLoadTest : public DataTest {};

namespace {
// Reads the first `count` levels of one row. Asking for more than the file lists shows the filler
// value 1 behind them.
std::vector<int> waveRow(int row, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(GlobalData::shareGlobalData()->getStageLevelByProcess(row, i));
    }
    return v;
}
} // namespace

TEST_F(GlobalDataLoadTest, EveryValueOfTheFileReachesGlobalData) {
    useFixture("global");
    loader()->loadGlobalData();
    EXPECT_TRUE(log.contains("Loading... data/Global_Data.xml"));

    EXPECT_STREQ(g()->getLoading(), "Loading");
    EXPECT_STREQ(g()->getNewRecord(), "New record");
    // An empty text that is allowed in the file, unlike the absent ones further down, which fall
    // back to their defaults.
    EXPECT_STREQ(g()->getToBest(), "");
    EXPECT_STREQ(g()->getToBestTail(), "to best");
    EXPECT_STREQ(g()->getLocalGetStars(), "Collect| more stars");
    EXPECT_STREQ(g()->getLocalReviveNotification(), "Once per run");
    EXPECT_STREQ(g()->getLocalOK(), "Sure");
    EXPECT_STREQ(g()->getLocalQuit(), "Quit");
    // Absent optional texts keep their defaults.
    EXPECT_STREQ(g()->getLocalNotOK(), "NO");
    EXPECT_STREQ(g()->getLocalTips(), "Tips");
    EXPECT_STREQ(g()->getLocalContinue(), "");
    // A 20-character text in a 16-byte buffer keeps 15.
    EXPECT_STREQ(g()->getLocalCollect(), "ABCDEFGHIJKLMNO");
    EXPECT_TRUE(report.contains(
        "data/Global_Data.xml:19: warning: <LocalCollect> is 20 bytes long; only the first 15"));

    EXPECT_EQ(g()->getStageNum(), 3);
    EXPECT_EQ(g()->getPattenNum(), 2);
    EXPECT_EQ(g()->getInfPattenNum(), 1);
    // The first and the last skill are checked, so cooldowns stored one place off would show.
    EXPECT_EQ(g()->getSkill1Cooldown(), 11);
    EXPECT_EQ(g()->getSkill5Cooldown(), 15);
    EXPECT_FLOAT_EQ(g()->getFatBirdMaxPoint(), 100.5f);
    EXPECT_FLOAT_EQ(g()->getSlimBirdStartPoint(), 20.0f);
    EXPECT_FLOAT_EQ(g()->getSlimBirdToFatPoint(), -3.25f);

    // Stops the test on a wrong size, before the entries are indexed.
    ASSERT_EQ(g()->getGroups()->size(), 2u);
    EXPECT_EQ((*g()->getGroups())[1]->getNums(), 6);
    EXPECT_STREQ((*g()->getGroups())[1]->getBackground(), "bg_b.png");
    EXPECT_TRUE(log.contains("Group[4, bg_a.png]"));
    ASSERT_EQ(g()->getStarAwards()->size(), 2u);
    EXPECT_EQ((*g()->getStarAwards())[0]->getStarNum(), 5);
    EXPECT_EQ((*g()->getStarAwards())[1]->getAward(), 90);
}

TEST_F(GlobalDataLoadTest, WaveRowsTakeTheirListsAndTheRestStaysOne) {
    useFixture("global");
    loader()->loadGlobalData();
    // The level 'x' is stored as 0 and keeps its place, so the levels after it do not move up. The
    // two ones at the end are filler.
    EXPECT_EQ(waveRow(0, 6), (std::vector<int>{1, 2, 3, 0, 1, 1}));
    EXPECT_EQ(waveRow(1, 4), (std::vector<int>{4, 5, 1, 1}));
    // Index 49 is the last level kept from the list of 55.
    EXPECT_EQ(g()->getStageLevelByProcess(2, 49), 50);
    // Row 5 is the last of the six rows used; the seventh in the file is only reported.
    EXPECT_EQ(waveRow(5, 3), (std::vector<int>{8, 1, 1}));
    // The non-number, the 55 levels and the seventh row are each worth a line.
    EXPECT_TRUE(report.contains("data/Global_Data.xml:7: <Wave> is not a number: 'x'"));
    EXPECT_TRUE(report.contains("data/Global_Data.xml:9: warning: <Wave> has 55 levels; only the first 50"));
    EXPECT_TRUE(report.contains("data/Global_Data.xml:13: warning: only 6 <Wave> rows are used"));
}

TEST_F(GlobalDataLoadTest, JapaneseTextsComeFromTheJpnChildren) {
    // Comes before the load, because only the texts of the current language are copied.
    setLanguage("JPN");
    useFixture("global");
    loader()->loadGlobalData();
    EXPECT_STREQ(g()->getLoading(), "ロード中");
    EXPECT_STREQ(g()->getToBest(), "ベストまで");
    // 24 bytes of Japanese in a 16-byte buffer: cut at a character boundary.
    EXPECT_STREQ(g()->getLocalCollect(), "受け取る受");
    // The default for an absent text does not depend on the language.
    EXPECT_STREQ(g()->getLocalNotOK(), "NO");
}

TEST_F(GlobalDataLoadTest, MissingOrBrokenFieldsKeepTheirValuesAndNameFileLineAndElement) {
    setLanguage("JPN");
    useFixture("global_broken");
    // Gives the field a value that can be recognised afterwards: an empty required text must leave
    // it alone rather than clear it.
    g()->setLocalAbility("before");
    loader()->loadGlobalData();

    EXPECT_STREQ(g()->getLoading(), "");
    EXPECT_STREQ(g()->getLocalAbility(), "before");
    EXPECT_STREQ(g()->getToBest(), "");
    // 'abc' has no leading digits, so the count is 0.
    EXPECT_EQ(g()->getStageNum(), 0);
    // Numbered file names hold four digits.
    EXPECT_EQ(g()->getPattenNum(), 9999);
    // '4 files' starts with a number, which is used although the text is reported.
    EXPECT_EQ(g()->getInfPattenNum(), 4);
    EXPECT_EQ(g()->getSkill2Cooldown(), 2);
    // This skill has no cooldown element, so its value stays 0 while the skill before it is read
    // as usual.
    EXPECT_EQ(g()->getSkill3Cooldown(), 0);
    // A value too large for a float is held at the largest finite one, and 'nan' on the next line
    // reads as 0, so neither infinity nor nan gets into the game's sums.
    EXPECT_EQ(g()->getFatBirdMaxPoint(), FLT_MAX);
    EXPECT_EQ(g()->getSlimBirdStartPoint(), 0.0f);

    // A missing element has no line of its own, so its message carries the line of the parent: 2
    // for GlobalData, 11 for Skill, 12 for BirdState. PattenNum is named twice, as it is first
    // held at 2147483647 and then at its own limit of 9999.
    for (const char* line : {
             "data/Global_Data.xml:3: <Loading> has no text for the language <JPN>",
             "data/Global_Data.xml:2: required element <NewRecord> is missing in <GlobalData>",
             "data/Global_Data.xml:5: required element <LocalAbility> has an empty <JPN> text",
             "data/Global_Data.xml:6: <StageNum> is not a number: 'abc'",
             "data/Global_Data.xml:7: <PattenNum> is out of range: '99999999999'",
             "data/Global_Data.xml:7: <PattenNum> 2147483647 is outside its range (0 to 9999); 9999 is used",
             "data/Global_Data.xml:8: <InfPattenNum> is not a number: '4 files' (read as 4)",
             "data/Global_Data.xml:11: required element <CoolDownTime> is missing in <Skill>",
             "data/Global_Data.xml:2: required element <Skill> number 4 of 5 is missing",
             "data/Global_Data.xml:2: required element <Skill> number 5 of 5 is missing",
             "data/Global_Data.xml:13: <fat_bird_max_point> is out of range",
             "data/Global_Data.xml:14: <slim_bird_start_point> is not a number: 'nan'",
             "data/Global_Data.xml:12: required element <slim_bird_to_fat_point> is missing in <BirdState>",
         }) {
        // Prints the expected line on failure, since the loop alone would not show which one is
        // absent.
        EXPECT_TRUE(report.contains(line)) << line;
        // The game logs the same line.
        EXPECT_TRUE(log.contains(line)) << line;
    }
    // An empty ToBest is allowed.
    EXPECT_FALSE(report.contains("<ToBest>"));
}

TEST_F(GlobalDataLoadTest, AMissingFileLeavesEverythingAtItsStart) {
    // This folder has the catalogues but no global file, so only start values can be seen: "OK"
    // and "Tips" for the optional texts, 0 for the counts and 1 for every wave level looked at.
    useFixture("catalogues");
    g()->initGlobal();
    EXPECT_STREQ(g()->getLocalOK(), "OK");
    EXPECT_STREQ(g()->getLocalTips(), "Tips");
    EXPECT_STREQ(g()->getLoading(), "");
    EXPECT_EQ(g()->getPattenNum(), 0);
    EXPECT_EQ(g()->getStageLevelByProcess(3, 20), 1);
    EXPECT_TRUE(g()->getGroups()->empty());
    EXPECT_TRUE(g()->getStarAwards()->empty());
    EXPECT_TRUE(report.contains("data/Global_Data.xml: file not found"));
}

// A list that was only added to would hold four entries after the second call; both must still
// hold two.
TEST_F(GlobalDataLoadTest, InitGlobalTwiceReplacesRatherThanAdds) {
    useFixture("global");
    g()->initGlobal();
    g()->initGlobal();
    EXPECT_EQ(g()->getGroups()->size(), 2u);
    EXPECT_EQ(g()->getStarAwards()->size(), 2u);
}
