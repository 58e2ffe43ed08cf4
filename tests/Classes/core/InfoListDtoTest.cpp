/*
 * Checks how one line of an information list turns a value, an earlier value and a target into two
 * percentages and a reward, and how the keys that mark a level as collected are spelled. The tests
 * fill in the values, the reward and the key first and call setPercent last, then read the
 * results. The fixture puts a fresh settings store under SavedKeys, so a level marked as collected
 * in one test is not seen in the next.
 */
#include "ProgressTestSupport.h"

#include "core/InfoListDto.h"

namespace {
class InfoListDtoTest : public ProgressStoreTest {};
} // namespace

TEST_F(InfoListDtoTest, PercentOfTheLineIsCappedAtAHundred) {
    struct Case {
        float value, preValue, line;
        float percent, prePercent;
    };
    const Case cases[] = {
        {30, 0, 20, 100, 0},    {5, 0, 20, 25, 0}, {20, 0, 20, 100, 0}, {15, 10, 20, 75, 50},
        {40, 25, 20, 100, 100}, {3, 0, 0, 100, 0}, // a line of nothing is reached by anything
    };
    // With a line of 20, 15 and 10 give 75 and 50 percent, while 40 and 25 would give 200 and 125
    // and are both cut to 100.
    for (const Case& c : cases) {
        eng::RefPtr<InfoListDto> line = InfoListDto::create();
        // Before setPercent the target is a huge number, so no ordinary count reaches it.
        EXPECT_GT(line->getLine(), 1e38f);
        line->setValue(c.value);
        line->setPreValue(c.preValue);
        line->setReward(50);
        line->setCollectedKey(InfoListDto::counterCollectedKey("JUMP", 1));
        line->setPercent(c.line);
        EXPECT_FLOAT_EQ(line->getPercent(), c.percent) << c.value << " of " << c.line;
        EXPECT_FLOAT_EQ(line->getPrePercent(), c.prePercent) << c.preValue << " of " << c.line;
        EXPECT_EQ(line->getReward(), 50);
        EXPECT_EQ(line->getLine(), c.line);
    }
}

TEST_F(InfoListDtoTest, ACollectedLevelShowsCompleteWithNothingToPay) {
    // The key is written out here and built by counterCollectedKey below, so both spellings must
    // agree. Uncollected, 5 of 20 would show 25 percent and keep the reward of 50.
    SavedKeys::setAchieveCollected("ACHIEVE_EXP_0_RPG_EXP_JUMP_1", true);
    eng::RefPtr<InfoListDto> line = InfoListDto::create();
    line->setValue(5);
    line->setReward(50);
    line->setCollectedKey(InfoListDto::counterCollectedKey("JUMP", 1));
    line->setPercent(20);
    EXPECT_FLOAT_EQ(line->getPercent(), 100);
    EXPECT_EQ(line->getReward(), 0);
}

TEST_F(InfoListDtoTest, RunAchievementsHaveTheirOwnKeyPerAchievementAndLevel) {
    const std::string keys[] = {
        InfoListDto::runCollectedKey("KILL_NPC", 1),
        InfoListDto::runCollectedKey("KILL_NPC", 2),
        InfoListDto::runCollectedKey("EAT_COIN", 1),
        InfoListDto::counterCollectedKey("KILL_NPC", 1),
    };
    EXPECT_EQ(keys[0], "ACHIEVE_RUN_KILL_NPC_1");
    EXPECT_EQ(keys[3], "ACHIEVE_EXP_0_RPG_EXP_KILL_NPC_1");
    for (size_t i = 0; i < 4; ++i) {
        for (size_t j = i + 1; j < 4; ++j) {
            EXPECT_NE(keys[i], keys[j]);
        }
    }
    // Collecting one run level leaves the others to collect.
    SavedKeys::setAchieveCollected(keys[0], true);
    eng::RefPtr<InfoListDto> line = InfoListDto::create();
    line->setValue(1);
    line->setReward(30);
    line->setCollectedKey(keys[1]);
    line->setPercent(3);
    EXPECT_EQ(line->getReward(), 30);
}
