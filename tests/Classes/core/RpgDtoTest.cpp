/*
 * Checks the training records that compare a bird's saved counter with a threshold. A record gets
 * a bird and a threshold, reads the counter from SavedKeys when it is updated, and ends up ahead
 * (0), reached (1) or taken (2). The taken state is a token saved per bird, counter and level.
 * There is one shared record per type, so it must be set up and updated again before its values
 * mean anything for another bird.
 */
#include "ProgressTestSupport.h"

#include "core/RpgDto.h"
#include "engine/Log.h"

namespace {

class RpgDtoTest : public ProgressGlobalTest {
protected:
    void SetUp() override {
        ProgressGlobalTest::SetUp();
        g->initRpgs();
    }
    // The shared record of a type, set up for a bird and a threshold.
    RpgDto* record(RpgType type, int birdId, int maxExp) {
        // This overwrites what an earlier call set on the same object. The state and counter
        // values are stale until updateGot or getProgress runs.
        RpgDto* rpg = g->getRpgByType(type);
        rpg->setBirdId(birdId);
        rpg->setMaxExp(maxExp);
        return rpg;
    }
};

} // namespace

TEST_F(RpgDtoTest, RecordsInCatalogueOrderFoundByTypeAndBySaveId) {
    // The catalogue order is not numeric, and 6, 12 and 13 are absent from it.
    const RpgType order[] = {1, 2, 7, 3, 8, 9, 10, 4, 5, 14, 11, 15};
    ASSERT_EQ(g->getRpgs()->size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ((*g->getRpgs())[i]->getType(), order[i]) << i;
    }
    EXPECT_EQ(g->getRpgByType("RPG_EXP_FLY_TIME")->getType(), 3);
    EXPECT_EQ(g->getRpgByType("RPG_EXP_FLY_TIME")->getNumType(), 1);
    EXPECT_EQ(g->getRpgByType("RPG_EXP_MAIN_SPECIAL")->getType(), 15);
    EXPECT_EQ(g->getRpgByType("RPG_EXP_BLOW_BOMB"), nullptr); // a counter no threshold uses
    EXPECT_EQ(g->getRpgByType(6), nullptr);
}

TEST_F(RpgDtoTest, CounterAgainstThresholdGivesAheadReachedOrTaken) {
    SavedKeys::setExpInt(100040, "RPG_EXP_HIT_STONE", 10);
    struct Case {
        int maxExp;
        bool tokenTaken;
        int got, curExp;
        float progress;
    };
    // Progress is the counter as a percentage of the threshold: 10 of 20 gives 50. With a
    // threshold of 8 the counter shows as 8 and progress stops at 100, and an equal counter
    // already counts as reached.
    const Case cases[] = {
        {20, false, 0, 10, 50},
        {8, false, 1, 8, 100}, // the counter is capped at the threshold
        {8, true, 2, 8, 100},
        {10, false, 1, 10, 100},
    };
    for (const Case& c : cases) {
        // Written for each row, false included, because the token left by the third row would
        // otherwise turn the fourth into taken.
        SavedKeys::setExpToken(100040, "RPG_EXP_HIT_STONE", 0, c.tokenTaken);
        RpgDto* rpg = record(4, 100040, c.maxExp);
        // getProgress comes first on purpose: it refreshes the state and counter that the next two
        // lines read.
        EXPECT_FLOAT_EQ(rpg->getProgress(0), c.progress) << c.maxExp;
        EXPECT_EQ(rpg->getGot(), c.got) << c.maxExp;
        EXPECT_EQ(rpg->getCurExp(), c.curExp) << c.maxExp;
    }
}

TEST_F(RpgDtoTest, FloatCountersAreReadAsTheirWholePart) {
    SavedKeys::setExpFloat(100101, "RPG_EXP_RUN_MILES", 12.7f);
    SavedKeys::setExpFloat(100101, "RPG_EXP_FLY_TIME", 1e20f); // beyond any int
    RpgDto* miles = record(7, 100101, 20);
    miles->updateGot(0);
    EXPECT_EQ(miles->getCurExp(), 12);
    EXPECT_STREQ(miles->getDesc(), "Run miles\n( 12 / 20 )");
    // The float 1e20 has no int value, so it must be limited before conversion. It ends up as the
    // threshold, 30.
    RpgDto* fly = record(3, 100101, 30);
    fly->updateGot(0);
    EXPECT_EQ(fly->getCurExp(), 30);
    EXPECT_EQ(fly->getGot(), 1);
}

TEST_F(RpgDtoTest, TakingARewardIsRememberedPerBirdCounterAndLevel) {
    SavedKeys::setExpInt(100101, "RPG_EXP_MAIN_SPECIAL", 4);
    RpgDto* trained = record(15, 100101, 3);
    trained->updateGot(1);
    EXPECT_EQ(trained->getGot(), 1);
    // Sets the state on the record and writes the token to disk at once, under a key that ends
    // with the level.
    trained->rpgToken(1);
    EXPECT_EQ(trained->getGot(), 2);
    EXPECT_TRUE(onDisk().getBoolForKey("EXP_100101_RPG_EXP_MAIN_SPECIAL_1_TOKEN"));

    // The state is worked out again from the store here, so 2 proves that the token is read back.
    trained->updateGot(1);
    EXPECT_EQ(trained->getGot(), 2);
    trained->setMaxExp(1);
    trained->updateGot(0); // slot 0 shares the counter but not the token
    EXPECT_EQ(trained->getGot(), 1);
}

TEST_F(RpgDtoTest, AThresholdOfZeroIsTakenAtOnce) {
    eng::LogCapture logs;
    RpgDto* kills = record(8, 100044, 0);
    // A division by a zero threshold has to be avoided; the result is a full 100. Although it
    // looks like a query, this call also takes the reward: the state goes straight to 2 and the
    // token is on disk afterwards.
    EXPECT_FLOAT_EQ(kills->getProgress(0), 100);
    EXPECT_EQ(kills->getGot(), 2);
    EXPECT_TRUE(onDisk().getBoolForKey("EXP_100044_RPG_EXP_KILL_NPC_0_TOKEN"));
    EXPECT_TRUE(logs.contains("RpgDto::updateGot() - EXP_100044_RPG_EXP_KILL_NPC (0 / 0)"));
}
