/*
 * Exercises the shared game state on a freshly made instance: switches copied from the store, wave
 * tables, eaten coins, bounded texts, stage flags and screen metrics. The instance and the
 * key-value store outlive a single test, so both are reset before and after each one. After a
 * purge the pointer has to be fetched again, because the next request makes a new instance. Wave
 * texts are parsed into a table whose unset entries read 1, and lookups outside it settle on the
 * nearest edge.
 */
#include "core/GlobalData.h"

#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutAnimationManager.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GlobalDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        // Cleared before the instance is made, because the switches are read from the store at
        // creation.
        eng::KeyValueStore::getInstance()->clearInMemory();
        GlobalData::purgeGlobalData();
        global = GlobalData::shareGlobalData();
    }
    void TearDown() override {
        GlobalData::purgeGlobalData();
        eng::KeyValueStore::getInstance()->clearInMemory();
        // Restored because a test may have changed the frame, and the director outlives the test.
        eng::Director::getInstance()->setFrameSize(eng::Size(854, 1138));
        eng::Director::getInstance()->reset();
    }

    std::vector<int> waveRow(int row, int count = GlobalData::kWaveColumns) const {
        std::vector<int> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(global->getStageLevelByProcess(row, i));
        }
        return values;
    }

    GlobalData* global = nullptr;
};

TEST_F(GlobalDataTest, SwitchesMirrorTheStoreWhenCreated) {
    EXPECT_FALSE(global->getIsBgm());
    EXPECT_FALSE(global->getIsSound());

    eng::KeyValueStore::getInstance()->setBoolForKey("BGM_ONOFF", true);
    // A new instance is made to pick up the stored switch. The sound key was not written, so that
    // switch stays off.
    GlobalData::purgeGlobalData();
    global = GlobalData::shareGlobalData();
    EXPECT_TRUE(global->getIsBgm());
    EXPECT_FALSE(global->getIsSound());
}

TEST_F(GlobalDataTest, TheSoundSwitchAlsoSilencesLayoutTimelineSounds) {
    global->setIsSound(true);
    EXPECT_TRUE(eng::AnimationManager::isSoundEnabled());
    global->setIsSound(false);
    EXPECT_FALSE(eng::AnimationManager::isSoundEnabled());
}

TEST_F(GlobalDataTest, WaveTextsFillTheirRows) {
    // Empty pieces are skipped, so 4||5|||6| gives three numbers, but a piece of blanks alone
    // counts and gives 0. Blanks around a number are dropped, a piece without digits gives 0,
    // 12abc stops at 12, and a number too large becomes 2147483647, the largest int. An empty text
    // stores nothing.
    struct Case {
        std::string text;
        std::vector<int> expected; // the row's first entries; the rest stay 1
    } cases[] = {
        {"1|2| 3 |x", {1, 2, 3, 0}},
        {"4||5|||6|", {4, 5, 6}},
        {"\t7\r\n|\n8", {7, 8}},
        {"|| |", {0}},
        {"12abc|-3|99999999999", {12, -3, 2147483647}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // A new instance per case, so that entries left by an earlier case cannot show up in this
        // one.
        GlobalData::purgeGlobalData();
        global = GlobalData::shareGlobalData();
        global->setStageWave(2, c.text.c_str());
        std::vector<int> row = waveRow(2);
        std::vector<int> expected = c.expected;
        expected.resize(GlobalData::kWaveColumns, 1);
        EXPECT_EQ(row, expected) << "[" << c.text << "]";
        EXPECT_EQ(waveRow(1), std::vector<int>(GlobalData::kWaveColumns, 1)) << "other rows untouched";
    }
}

TEST_F(GlobalDataTest, WaveRowKeepsTheFirstFiftyValuesAndLogsThem) {
    std::string text;
    std::string joined;
    // The text runs from 11 to 70. The last ten values find no column, so the row ends at 60,
    // while the logged input is still the whole text.
    for (int i = 1; i <= 60; ++i) {
        text += std::to_string(i + 10);
        text += '|';
        if (i <= 50) {
            joined += i > 1 ? "," : "";
            joined += std::to_string(i + 10);
        }
    }
    eng::LogCapture log;
    global->setStageWave(0, text.c_str());
    std::vector<int> row = waveRow(0);
    EXPECT_EQ(row.front(), 11);
    EXPECT_EQ(row.back(), 60);
    EXPECT_TRUE(log.contains("GlobalData::setStageWave(): [" + text + "] --> [" + joined + "]"));
}

TEST_F(GlobalDataTest, OnlySixWaveRowsExist) {
    for (int row = 0; row < 7; ++row) {
        global->setStageWave(row, std::to_string(row + 20).c_str());
    }
    // Row -1 lies before the table, as row 6 in the loop lay past it; neither write may show up in
    // a real row.
    global->setStageWave(-1, "99");
    for (int row = 0; row < GlobalData::kWaveRows; ++row) {
        EXPECT_EQ(global->getStageLevelByProcess(row, 0), row + 20);
        EXPECT_EQ(global->getStageLevelByProcess(row, 1), 1);
    }
    // Past the table the nearest entry is used: the last row, the last step.
    global->setStageWave(5, "1|2|3");
    EXPECT_EQ(global->getStageLevelByProcess(6, 2), 3);
    // Row -1 and step -4 settle on row 0, step 0, which still holds 20.
    EXPECT_EQ(global->getStageLevelByProcess(-1, -4), 20);
}

TEST_F(GlobalDataTest, EatenCoinsMatchOnlyExactCoordinates) {
    EXPECT_FALSE(global->hasPoint(100.0f, 200.5f));
    global->addPoint(100.0f, 200.5f);
    global->addPoint(-4.0f, 0.0f);
    EXPECT_TRUE(global->hasPoint(100.0f, 200.5f));
    EXPECT_TRUE(global->hasPoint(-4.0f, 0.0f));
    // Swapped coordinates, the next float above 200.5 and a rounded value must all miss, since the
    // match is per axis and has no tolerance.
    EXPECT_FALSE(global->hasPoint(200.5f, 100.0f));
    EXPECT_FALSE(global->hasPoint(100.0f, std::nextafter(200.5f, 300.0f)));
    EXPECT_FALSE(global->hasPoint(100.0f, 200.0f));

    global->resetCoinArray();
    EXPECT_FALSE(global->hasPoint(100.0f, 200.5f));
    EXPECT_EQ(global->getCoinArray()->size(), 0u);
}

TEST_F(GlobalDataTest, TextsAreCutToTheirCapacity) {
    // Each text has its own limit: 15 bytes here, 1023 for the title and 7 for the language.
    global->setLocalCollect("ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(global->getLocalCollect(), "ABCDEFGHIJKLMNO");

    std::string title(1500, 't');
    global->setLocalReviveTitle(title.c_str());
    EXPECT_EQ(std::string(global->getLocalReviveTitle()), title.substr(0, 1023));

    global->setLanguage("JPN");
    EXPECT_STREQ(global->getLanguage(), "JPN");
    global->setLanguage("ABCDEFGHIJ");
    EXPECT_STREQ(global->getLanguage(), "ABCDEFG");

    // A cut never leaves half a character: "あ" is three bytes, and 15 bytes hold five of them.
    global->setLocalRevive("ああああああ");
    EXPECT_STREQ(global->getLocalRevive(), "あああああ");
    // One byte for the letter and twelve for four characters make 13; a fifth would need 16, so
    // two bytes stay unused.
    global->setLocalRevive("aあああああ");
    EXPECT_STREQ(global->getLocalRevive(), "aああああ");

    // A null text is stored as an empty one, and the getter still returns a valid string.
    global->setLocalTips(nullptr);
    EXPECT_STREQ(global->getLocalTips(), "");
}

TEST_F(GlobalDataTest, RefreshFlagsStartsAStageAttemptAfresh) {
    global->setClearSlim(true);
    global->setClearUltraJump(true);
    global->setClearSpringJump(true);
    global->setLeftSecond(42);
    // Any non-null address serves, as the test only compares the pointer with null afterwards.
    global->setCurrentBird(reinterpret_cast<Bird*>(global));
    global->setMaxBirdLevel(12);
    global->setGameOver(true);
    global->setGameClear(true);
    global->setPlayingStage(7);

    global->refreshFlags();
    EXPECT_FALSE(global->getClearSlim());
    EXPECT_FALSE(global->getClearUltraJump());
    EXPECT_FALSE(global->getClearSpringJump());
    EXPECT_EQ(global->getLeftSecond(), 0);
    EXPECT_EQ(global->getCurrentBird(), nullptr);
    EXPECT_EQ(global->getMaxBirdLevel(), 0);
    EXPECT_FALSE(global->getGameOver());
    // The result of the last stage and the chosen stage stay for the result overlay.
    EXPECT_TRUE(global->getGameClear());
    EXPECT_EQ(global->getPlayingStage(), 7);
}

TEST_F(GlobalDataTest, GroupsAndStarAwardsKeepFileOrder) {
    // The list does not exist until the first entry is added, so the getter gives null rather than
    // an empty list.
    EXPECT_EQ(global->getGroups(), nullptr);
    global->addGroup(10, "bg_forest.png");
    global->addGroup(12, "bg_sky.png");
    global->addStarAward(5, 100);
    global->addStarAward(15, 300);
    ASSERT_EQ(global->getGroups()->size(), 2u);
    EXPECT_EQ((*global->getGroups())[1]->getNums(), 12);
    EXPECT_STREQ((*global->getGroups())[1]->getBackground(), "bg_sky.png");
    ASSERT_EQ(global->getStarAwards()->size(), 2u);
    EXPECT_EQ((*global->getStarAwards())[0]->getStarNum(), 5);
    EXPECT_EQ((*global->getStarAwards())[1]->getAward(), 300);
}

TEST_F(GlobalDataTest, ScreenMetricsFollowTheVisibleWidth) {
    eng::Director* director = eng::Director::getInstance();
    struct Case {
        eng::Size frame;
        float width;
    } cases[] = {{{854, 1138}, 854}, {{1280, 1138}, 1280}, {{640, 1138}, 640}, {{1080, 2276}, 540}};
    // The height is held at 1138 and the width follows the frame's shape: 1080 by 2276 is halved
    // to 540 by 1138, which gives a scale of 540 / 640 = 0.84375.
    for (const Case& c : cases) {
        director->setFrameSize(c.frame);
        EXPECT_FLOAT_EQ(GlobalData::screenWidth(), c.width);
        EXPECT_FLOAT_EQ(GlobalData::screenHeight(), 1138.0f);
        EXPECT_FLOAT_EQ(GlobalData::gameScreenScale(), c.width / 640.0f);
    }
}

TEST_F(GlobalDataTest, RunValuesHandedBetweenScreensStartAsThePlayExpects) {
    EXPECT_EQ(global->getPlayingStage(), 1);
    EXPECT_EQ(global->getPlayerBid(), 100101);
    EXPECT_TRUE(global->getJustOpenGame());
    EXPECT_EQ(global->getNextScene(), 0);
    EXPECT_STREQ(global->getLocalTips(), "Tips");
    EXPECT_STREQ(global->getLocalOK(), "OK");
    EXPECT_STREQ(global->getLocalNotOK(), "NO");
    EXPECT_STREQ(global->getVersion(), "V1.14");
    EXPECT_EQ(global->getMonsterBirds()[10], 100301);
    EXPECT_EQ(global->getMonsterBirds()[19], 0);
    EXPECT_EQ(global->getFriendBirds()[4], 100055);
    // Step 49 is the last column, read here before any wave text was set.
    EXPECT_EQ(global->getStageLevelByProcess(3, 49), 1);
}

} // namespace
