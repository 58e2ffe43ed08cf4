#include "RogueSceneFixture.h"

#include "Layers/GameOverLayer.h"
#include "actors/Boss.h"
#include "actors/Coin.h"
#include "core/GameLabel.h"
#include "core/InfoListDto.h"
#include "core/SavedKeys.h"
#include "data/AchievementDto.h"
#include "play/WeaponField.h"
#include "scenes/rogue/RogueResults.h"

#include "engine/Application.h"
#include "engine/LabelBMFont.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/ScrollView.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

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

// An achievement of one run counts what the run adds to its counter, for every counter a run adds
// to: "jumps in one run" can be reached as well as "levels climbed in one run".
TEST_F(DeathTest, ARunsCountForAnAchievementIsWhatTheRunAddsToItsCounter) {
    startRun();
    bird->setJumpCount(7);
    bird->setSecJumpCount(3);
    bird->setSpringJumpCount(4);
    bird->setHitStoneCount(2);
    bird->setKillNpc(5);
    bird->setBombBlowCount(1);
    bird->setEatHpRecoverAll(1);
    bird->setFlyTime(2600);
    // Two slips on bananas, told the scene as the weapons on the field tell it.
    WeaponField::Listener* field = game;
    field->bananaSlipped(bird);
    field->bananaSlipped(bird);
    game->gameOver(true);
    struct Case {
        const char* id;
        int run; // 0: as stored, whatever the run made of it
    };
    const Case cases[] = {
        {"JUMP", 7},        {"DOUBLE_JUMP", 3},  {"SPRING", 4},      {"HIT_STONE", 2},
        {"KILL_NPC", 5},    {"BLOW_BOMB", 1},    {"EAT_HP", 1},      {"FLY_TIME", 3},
        {"GO_LEVELS", 0},   {"EAT_COIN", 0},     {"SPENT_COIN", 0},  {"RUN_MILES", 0},
        {"BREAK_STONE", 0}, {"COOK_BY_FIRE", 0}, {"STEP_BANANA", 2}, {"HIT_BOSS", 0},
    };
    for (const Case& c : cases) {
        const std::string counter = std::string("RPG_EXP_") + c.id;
        const bool timed = counter == "RPG_EXP_FLY_TIME" || counter == "RPG_EXP_RUN_MILES";
        const int stored = timed ? int(std::lround(SavedKeys::getExpFloat(100101, counter)))
                                 : SavedKeys::getExpInt(100101, counter);
        EXPECT_EQ(game->getNumByAchievementId(c.id), stored) << c.id;
        if (c.run != 0) {
            EXPECT_EQ(stored, c.run) << c.id;
        }
    }
    EXPECT_EQ(game->getNumByAchievementId("NOT_COUNTED"), 0);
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

// The final boss beaten ends the run on the ending roll, whether the game-win coin ends it or a
// death after the fight: the cast has a row for each bird that left the run, in order (the shell
// it wore, the arrow and the bird; or the bird, the arrow and the missed text), the roll stays
// until a touch, and then the results show every encounter passed.
class EndingRollTest : public DeathTest, public ::testing::WithParamInterface<bool> {
protected:
    // The rogue scene again, its boss test starting the monkey at a later boss stage.
    void restart(int bossTest) {
        GlobalData::shareGlobalData()->setBossTest(bossTest);
        eng::Scene* scene = GameScene::scene();
        eng::Director::getInstance()->replaceScene(scene);
        step(2);
        game = dynamic_cast<GameScene*>(scene->getChildByTag(100));
        ASSERT_NE(game, nullptr);
        bird = game->getPlayerBird();
    }
    void TearDown() override {
        GlobalData::shareGlobalData()->setBossTest(0);
        DeathTest::TearDown();
    }
};

INSTANTIATE_TEST_SUITE_P(ByWinAndByDeath, EndingRollTest, ::testing::Values(false, true),
                         [](const auto& param) { return std::string(param.param ? "Death" : "Win"); });

TEST_P(EndingRollTest, TheFinalBossBeatenEndsOnTheCastThenTheResults) {
    const bool byDeath = GetParam();
    restart(3);
    startRun();
    game->initBoss();
    Boss* boss = game->getBoss();
    ASSERT_NE(boss, nullptr);
    // An encounter passed: the monkey waits again after its fight.
    game->setBossAreaActive(true);
    game->setLockY(0);
    game->tick_layer();
    ASSERT_TRUE(boss->getEngaging());
    boss->setStatus(BOSS_WAIT);
    game->tick_layer();
    const int passed = game->getBossStage();
    ASSERT_GT(passed, 0);

    Bird* shelled = game->npcPool().bird(0);
    shelled->setShellId(100300);
    game->npcPool().remember(shelled, 80);
    Bird* plain = game->npcPool().bird(1);
    plain->setShellId(0);
    game->npcPool().remember(plain, 80);
    ASSERT_EQ(game->getCastList().size(), 2u);

    GlobalData::shareGlobalData()->setLocalMissed("Missed");
    boss->setHp(0);
    if (byDeath) {
        kill();
        game->cancelGameOver(game->getReviveButton());
        step(2);
        kill();
    } else {
        game->gameOver(true);
    }
    ASSERT_EQ(game->getPlayState(), GameScene::kOver);
    ASSERT_TRUE(game->getEndingRoll());
    eng::Node* cast = game->getCastHolder();
    ASSERT_NE(cast, nullptr);
    int arrows = 0;
    int pictures = 0;
    int missed = 0;
    std::vector<eng::Rect> rows;
    for (eng::Node* child : cast->getChildren()) {
        if (auto* label = dynamic_cast<eng::LabelBMFont*>(child); label && label->getString() == "===>") {
            ++arrows;
        } else if (auto* text = dynamic_cast<GameLabel*>(child)) {
            missed += text->getString() == "Missed" ? 1 : 0;
        } else if (dynamic_cast<eng::Sprite*>(child) && !dynamic_cast<eng::LabelBMFont*>(child)) {
            ++pictures;
            if (child->getAnchorPoint().x == 1) {
                rows.push_back(child->boundingBox()); // each row's left picture
            }
        }
    }
    EXPECT_EQ(arrows, 2);
    EXPECT_EQ(pictures, 3) << "the shell and its bird, and the bird that was not caught";
    EXPECT_EQ(missed, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_LE(rows[1].maxY(), rows[0].minY()) << "the second row is below the first, clear of it";

    step(60);
    EXPECT_TRUE(game->getEndingRoll()) << "the roll stays until a touch";
    if (!byDeath) {
        // The cast has begun to rise after 17 seconds: a picture of it.
        step(20 * 60);
        EXPECT_GT(cast->getPositionY(), 0);
        const char* dir = std::getenv("TWEEBLOOM_SCREENSHOT_DIR");
        const std::filesystem::path at = dir ? dir : std::filesystem::temp_directory_path();
        EXPECT_TRUE(eng::Application::saveScreenshot((at / "ending-roll.png").string()));
    }
    tap();
    EXPECT_FALSE(game->getEndingRoll());
    EXPECT_TRUE(game->getResultsPending());
    step(2);
    RogueResults* results = game->getResults();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->getPassedBossStage(), passed);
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

namespace {

eng::Rect worldBox(const eng::Node* node) {
    return node->getParent()->nodeToWorldTransform().applyToRect(node->boundingBox());
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

} // namespace

// The results in both languages, with the longest texts the shipped data has and a gain of three
// digits: the gain count is clear of the collect button, and on every line the text, the reward's
// crystal, its count and its button (or the picture of a line not reached) stand side by side in
// the game area, none over another.
struct ResultsLanguage {
    const char* language;
    const char* collect;
    const char* desc;
};

class ResultsLayoutTest : public DeathTest, public ::testing::WithParamInterface<ResultsLanguage> {
protected:
    void TearDown() override {
        GlobalData::shareGlobalData()->achievementCatalogue().reset();
        GlobalData::shareGlobalData()->setLanguage("ENG");
        DeathTest::TearDown();
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, ResultsLayoutTest,
                         ::testing::Values(ResultsLanguage{"ENG", "Collect", "Levels climbed in one run"},
                                           ResultsLanguage{"JPN", "受け取る", "一回の挑戦で登った階数"}),
                         [](const auto& param) { return std::string(param.param.language); });

TEST_P(ResultsLayoutTest, TextsAndButtonsStandClearOfEachOtherInTheGameArea) {
    const ResultsLanguage& c = GetParam();
    GlobalData::shareGlobalData()->setLanguage(c.language);
    GlobalData::shareGlobalData()->setLocalCollect(c.collect);
    startRun();
    game->setCrystalGain(999);
    auto& achievements = GlobalData::shareGlobalData()->achievementCatalogue().createIfMissing();
    achievements.clear();
    for (int line : {1, 200}) {
        AchievementDto* a = AchievementDto::create();
        a->setId("GO_LEVELS");
        a->setType(1);
        a->setLine(line);
        a->setReward(50);
        a->setLevel(line);
        a->setDesc(c.desc);
        achievements.emplace_back(a);
    }
    game->gameOver(true);
    step(kPictureFrames + 2);
    RogueResults* results = game->getResults();
    ASSERT_NE(results, nullptr);
    const float left = results->getRun().leftMargin;
    auto inGameArea = [&](const eng::Rect& r) { return r.minX() >= left && r.maxX() <= left + 640; };
    ASSERT_NE(results->getCollectButton(), nullptr);
    const eng::Rect gain = worldBox(results->getGainLabel());
    const eng::Rect collect = worldBox(results->getCollectButton());
    EXPECT_FALSE(overlap(gain, collect)) << "the gain under the collect button";
    EXPECT_TRUE(inGameArea(collect));

    ASSERT_EQ(results->getLines().size(), 2u);
    eng::Node* container = results->getScrollView()->getContainer();
    for (size_t n = 0; n < results->getLines().size(); ++n) {
        SCOPED_TRACE(n);
        const float y = results->lineY(int(n));
        std::vector<eng::Rect> row;
        for (eng::Node* child : container->getChildren()) {
            if (auto* menu = dynamic_cast<eng::Menu*>(child)) {
                for (eng::Node* button : menu->getChildren()) {
                    if (std::abs(button->getPositionY() - y) <= 1) {
                        row.push_back(worldBox(button));
                    }
                }
            } else if (!dynamic_cast<eng::ProgressTimer*>(child) &&
                       std::abs(child->getPositionY() - y) <= 1) {
                row.push_back(worldBox(child)); // the bars lie under the text, below its line
            }
        }
        ASSERT_EQ(row.size(), 4u) << "text, crystal, reward and button";
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_TRUE(inGameArea(row[i])) << i;
            for (size_t j = i + 1; j < row.size(); ++j) {
                EXPECT_FALSE(overlap(row[i], row[j])) << i << " over " << j;
            }
        }
    }
}
