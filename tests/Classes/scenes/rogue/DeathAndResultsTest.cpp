#include "RogueSceneFixture.h"

#include "Layers/GameOverLayer.h"
#include "actors/Coin.h"
#include "core/InfoListDto.h"
#include "core/SavedKeys.h"
#include "data/AchievementDto.h"
#include "scenes/rogue/RogueResults.h"

#include "engine/MenuItem.h"

namespace {

constexpr int kFrames8s = 8 * 60;
// The zoom (0.8 s) and the throw (1 s) of a killing blow.
constexpr int kDeathFrames = 110;
// The game-over picture fades in over 1.5 s; the next frame opens the results.
constexpr int kPictureFrames = 95;

} // namespace

class DeathTest : public RogueSceneTest {
protected:
    void startRun() {
        playIntro();
        tap();
        step(2);
        ASSERT_EQ(game->getPlayState(), GameScene::kRunning);
    }
    // A killing blow, played out until the run has ended or the revive is offered.
    void kill() {
        bird->setHp(0);
        game->died_actions();
        step(kDeathFrames);
    }
};

TEST_F(DeathTest, AKillingBlowOffersTheReviveOnceAndASecondDeathEndsTheRun) {
    startRun();
    bird->setHp(0);
    game->died_actions();
    EXPECT_TRUE(game->getDying());
    // A second blow during the animation changes nothing.
    game->died_actions();
    step(kDeathFrames);
    ASSERT_EQ(game->getPlayState(), GameScene::kReviveOffer);
    EXPECT_TRUE(game->getRevivePanel()->isVisible());
    EXPECT_NEAR(game->getReviveSeconds(), 8, 0.1f);
    EXPECT_FALSE(game->isTouchEnabled());

    step(60);
    game->cancelGameOver(game->getReviveButton());
    EXPECT_EQ(game->getPlayState(), GameScene::kRunning);
    EXPECT_FALSE(game->getReviveAvailable());
    EXPECT_FALSE(game->getDying());
    EXPECT_FALSE(game->getRevivePanel()->isVisible());
    EXPECT_EQ(bird->getHp(), bird->getMaxHp());
    EXPECT_TRUE(game->getBubbleRescue()) << "the bird floats up from the bottom of the screen";
    EXPECT_NEAR(bird->getPositionY() + game->getScrollOffset(), 0, 1);
    EXPECT_TRUE(game->isTouchEnabled());

    step(400);
    kill();
    EXPECT_EQ(game->getPlayState(), GameScene::kOver) << "no second revive";
    EXPECT_FALSE(game->getRevivePanel()->isVisible());
}

TEST_F(DeathTest, TheReviveExpiresAfterEightSecondsAndTheRunEndsOnTheResults) {
    startRun();
    kill();
    ASSERT_EQ(game->getPlayState(), GameScene::kReviveOffer);
    step(kFrames8s - 5);
    EXPECT_EQ(game->getPlayState(), GameScene::kReviveOffer);
    step(10);
    EXPECT_EQ(game->getPlayState(), GameScene::kOver);
    ASSERT_NE(game->getEndPicture(), nullptr);
    EXPECT_EQ(game->getResults(), nullptr);
    step(kPictureFrames);
    ASSERT_NE(game->getResults(), nullptr);
    ASSERT_NE(game->getResultOverlay(), nullptr);
    EXPECT_TRUE(game->getResultOverlay()->isMenuEnabled());
    EXPECT_FALSE(GlobalData::shareGlobalData()->getInGame());
}

TEST_F(DeathTest, AReviveInAShopWhoseExitIsInTheWorldDoesNotReopenGeneration) {
    startRun();
    game->checkAddCoin(game->getStairs().back().get(), true, 0);
    Coin* exit = game->getCoins()->size() ? *game->getCoins()->begin() : nullptr;
    ASSERT_NE(exit, nullptr);
    exit->setCoinType(STAGE_WIN);
    game->setGenerationOpen(false);
    kill();
    game->cancelGameOver(game->getReviveButton());
    EXPECT_FALSE(game->getGenerationOpen());
}

TEST_F(DeathTest, TheEndSavesTheRunsExperienceForTheBirdAndForAllBirdsAndItsCrystalsAsPending) {
    SavedKeys::setExpInt(0, "RPG_EXP_JUMP", 10);
    startRun();
    bird->setJumpCount(7);
    bird->setFlyTime(2500);
    game->gameOver(true);
    EXPECT_EQ(game->getPlayState(), GameScene::kOver) << "a win skips the revive";
    EXPECT_EQ(SavedKeys::getExpInt(100101, "RPG_EXP_JUMP"), 7);
    EXPECT_EQ(SavedKeys::getExpInt(0, "RPG_EXP_JUMP"), 17);
    EXPECT_FLOAT_EQ(SavedKeys::getExpFloat(100101, "RPG_EXP_FLY_TIME"), 2.5f);
    EXPECT_EQ(SavedKeys::getPendingCrystals(), game->getCrystalGain());
    EXPECT_TRUE(GlobalData::shareGlobalData()->getGameOver());
}

TEST_F(DeathTest, TheCollectButtonsPayTheRunsCrystalsAndAReachedRewardOnce) {
    startRun();
    game->setCrystalGain(23);
    // A hundred jumps over all birds reach a jump achievement of 25 crystals.
    SavedKeys::setExpInt(0, "RPG_EXP_JUMP", 100);
    auto& achievements = GlobalData::shareGlobalData()->achievementCatalogue().createIfMissing();
    achievements.clear();
    AchievementDto* jumps100 = AchievementDto::create();
    jumps100->setId("JUMP");
    jumps100->setLine(100);
    jumps100->setReward(25);
    jumps100->setLevel(1);
    jumps100->setDesc("Total jumps");
    achievements.emplace_back(jumps100);
    game->gameOver(true);
    step(kPictureFrames + 2);
    RogueResults* results = game->getResults();
    ASSERT_NE(results, nullptr);
    const int gain = results->getCrystalGain();
    const int purse = results->getStoredCrystals();
    EXPECT_EQ(gain, 23);
    eng::MenuItem* collect = results->getCollectButton();
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->getTag(), gain + RogueResults::kGainTagBase);
    results->collect_callback(collect);
    EXPECT_TRUE(results->isCollecting());
    EXPECT_FALSE(game->getResultOverlay()->isMenuEnabled()) << "no leaving while crystals fly";
    results->collect_callback(collect);
    step(int(RogueResults::crystalFlights(gain).size()) * 3 + 12);
    EXPECT_FALSE(results->isCollecting());
    EXPECT_EQ(results->getCrystalGain(), 0);
    EXPECT_EQ(results->getStoredCrystals(), purse + gain);
    EXPECT_EQ(SavedKeys::getCrystals(), purse + gain);
    EXPECT_EQ(SavedKeys::getPendingCrystals(), 0);
    EXPECT_TRUE(game->getResultOverlay()->isMenuEnabled());

    const RogueResults::Line* jumps = nullptr;
    for (const RogueResults::Line& line : results->getLines()) {
        if (line.id == "JUMP" && line.type == 0 && line.level == 1) {
            jumps = &line;
        }
    }
    ASSERT_NE(jumps, nullptr);
    ASSERT_NE(jumps->button, nullptr);
    const int reward = jumps->info->getReward();
    ASSERT_EQ(reward, 25);
    results->displayFinalInfo_callback(jumps->button.get());
    step(int(RogueResults::rewardFlights(reward).size()) * 3 + 12);
    EXPECT_EQ(SavedKeys::getCrystals(), purse + gain + reward);
    EXPECT_TRUE(SavedKeys::getAchieveCollected(jumps->info->getCollectedKey()));
    EXPECT_EQ(jumps->info->getReward(), 0);
    results->displayFinalInfo_callback(jumps->button.get());
    step(12);
    EXPECT_EQ(SavedKeys::getCrystals(), purse + gain + reward) << "paid once";
    GlobalData::shareGlobalData()->achievementCatalogue().reset();
}

TEST(RogueResultsRules, CrystalsFlyInOnesUntilTheRestIsAMultipleOfTenAndRewardsInTens) {
    EXPECT_EQ(RogueResults::crystalFlights(23), (std::vector<int>{1, 1, 1, 10, 10}));
    EXPECT_EQ(RogueResults::crystalFlights(10), (std::vector<int>{10}));
    EXPECT_EQ(RogueResults::crystalFlights(0), (std::vector<int>{}));
    EXPECT_EQ(RogueResults::rewardFlights(30), (std::vector<int>{10, 10, 10}));
    // A reward that is not a multiple of ten is still paid whole.
    EXPECT_EQ(RogueResults::rewardFlights(5), (std::vector<int>{5}));
    EXPECT_EQ(RogueResults::rewardFlights(25), (std::vector<int>{10, 10, 5}));
}

class AchievementLinesTest : public ::testing::Test {
protected:
    void SetUp() override { environment_.setUp(); }
    void TearDown() override { environment_.tearDown(); }

    void add(const char* id, int type, int level, int line, int reward) {
        AchievementDto* a = AchievementDto::create();
        a->setId(id);
        a->setType(type);
        a->setLevel(level);
        a->setLine(line);
        a->setReward(reward);
        a->setDesc(id);
        list.emplace_back(a);
    }

    RecordList<AchievementDto> list;
    GameTestEnvironment environment_{"achievements"};
};

TEST_F(AchievementLinesTest, PercentRewardAndOrderFollowTheStoredTotalsAndTheRun) {
    // The stored totals include this run: 60 jumps, 12 of them in this run.
    SavedKeys::setExpInt(0, "RPG_EXP_JUMP", 60);
    SavedKeys::setExpInt(0, "RPG_EXP_GO_LEVELS", 500);
    SavedKeys::setAchieveCollected(InfoListDto::counterCollectedKey("GO_LEVELS", 1), true);
    add("JUMP", 0, 1, 100, 10);      // 60 %, before the run 48 %
    add("JUMP", 1, 1, 10, 20);       // the run's 12 jumps: complete, capped at the line
    add("GO_LEVELS", 0, 1, 100, 30); // collected already: complete, nothing to pay
    add("DOUBLE_JUMP", 1, 1, 50, 0); // pays nothing
    add("JUMP", 2, 1, 10, 10);       // another type: not shown
    add("KILL_NPC", 0, 1, 0, 10);    // a line of 0 is reached by anything
    auto countOf = [](const std::string& id) { return id == "JUMP" ? 12 : id == "DOUBLE_JUMP" ? 5 : 0; };

    std::vector<RogueResults::Line> lines = RogueResults::achievementLines(&list, countOf);
    struct Row {
        const char* id;
        int type;
        float value, percent, prePercent;
        int reward;
    };
    const Row expected[] = {
        {"JUMP", 1, 10, 100, 0, 20},        {"KILL_NPC", 0, 0, 100, 0, 10},  {"JUMP", 0, 60, 60, 48, 10},
        {"GO_LEVELS", 0, 500, 100, 100, 0}, {"DOUBLE_JUMP", 1, 5, 10, 0, 0},
    };
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const InfoListDto* info = lines[i].info.get();
        EXPECT_EQ(lines[i].id, expected[i].id);
        EXPECT_EQ(lines[i].type, expected[i].type);
        EXPECT_FLOAT_EQ(info->getValue(), expected[i].value);
        EXPECT_NEAR(info->getPercent(), expected[i].percent, 0.01f);
        EXPECT_NEAR(info->getPrePercent(), expected[i].prePercent, 0.01f);
        EXPECT_EQ(info->getReward(), expected[i].reward);
    }
    EXPECT_NE(std::string(lines[0].info->getCollectedKey()), lines[2].info->getCollectedKey())
        << "each achievement and level has a collected key of its own";
}
