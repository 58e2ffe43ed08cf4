#include "../../GameTestEnvironment.h"

#include "core/SavedKeys.h"
#include "core/StarAwardDto.h"
#include "scenes/stage/StageHearts.h"
#include "scenes/stage/StageMapRules.h"

#include <climits>
#include <vector>

namespace {

class StageMapRulesTest : public ::testing::Test {
protected:
    void SetUp() override { environment_.setUp(); }
    void TearDown() override { environment_.tearDown(); }

    static std::vector<const StarAwardDto*> awards(const std::vector<eng::RefPtr<StarAwardDto>>& list) {
        std::vector<const StarAwardDto*> out;
        for (const auto& a : list) {
            out.push_back(a.get());
        }
        return out;
    }

private:
    GameTestEnvironment environment_{"stage-rules"};
};

TEST_F(StageMapRulesTest, LocksAndStarsFollowTheStoredKeys) {
    struct Case {
        bool lockInForce;
        bool unlocked;
        std::vector<int> stars; // stored stars 1-3
        bool all;
        bool locked;
        int shown;
    } cases[] = {
        {true, false, {}, false, true, 0},
        {true, true, {}, false, false, 0},
        {true, true, {1, 3}, false, false, 2},
        {true, true, {1, 2, 3}, true, false, 3},
        // With locking off every stage is open, whatever its key says.
        {false, false, {2}, false, false, 1},
        {false, true, {}, false, false, 0},
    };
    int id = 7;
    for (const Case& c : cases) {
        ++id;
        SavedKeys::setStageUnlocked(id, c.unlocked);
        for (int k : c.stars) {
            SavedKeys::setStageStar(id, k, true);
        }
        SavedKeys::setStageAllStars(id, c.all);
        EXPECT_EQ(StageMapRules::isLocked(c.lockInForce, id), c.locked) << "case " << id;
        EXPECT_EQ(StageMapRules::starsOf(id), c.shown) << "case " << id;
        EXPECT_EQ(StageMapRules::allStarsOf(id), c.all) << "case " << id;
    }
}

TEST_F(StageMapRulesTest, TheAwardStepMeasuresTheStarsAgainstTheNextAward) {
    std::vector<eng::RefPtr<StarAwardDto>> list = {StarAwardDto::create(5, 20), StarAwardDto::create(10, 40),
                                                   StarAwardDto::create(20, 60)};
    struct Case {
        int stars;
        int step;
        int needed;
        int reward;
        bool collectable;
        float percent;
        const char* text;
    } cases[] = {
        {3, 0, 5, 20, false, 60, "Collect 2 more stars"},
        {5, 0, 5, 20, true, 100, "Reward!"},
        {12, 1, 10, 40, true, 120, "Reward!"},
        // Four stages of three stars, two awards collected: 12 of 20, eight to go.
        {12, 2, 20, 60, false, 60, "Collect 8 more stars"},
        // After the last award the bar counts every star of the map, and nothing can be collected.
        {12, 3, 12, 0, false, 100, "Reward!"},
        {6, 3, 12, 0, false, 50, "Collect 6 more stars"},
    };
    for (const Case& c : cases) {
        StageMapRules::Award a = StageMapRules::awardFor(c.stars, c.step, awards(list), 4);
        EXPECT_EQ(a.needed, c.needed) << c.stars << "/" << c.step;
        EXPECT_EQ(a.reward, c.reward) << c.stars << "/" << c.step;
        EXPECT_EQ(a.collectable, c.collectable) << c.stars << "/" << c.step;
        EXPECT_FLOAT_EQ(a.percent, c.percent) << c.stars << "/" << c.step;
        EXPECT_EQ(StageMapRules::awardText(a, c.stars, "Collect|more stars", "Reward!"), c.text);
    }
    // A text without a bar keeps its words before the number; no stage at all is a full bar.
    StageMapRules::Award a = StageMapRules::awardFor(1, 0, awards(list), 4);
    EXPECT_EQ(StageMapRules::awardText(a, 1, "Stars:", ""), "Stars: 4 ");
    EXPECT_FLOAT_EQ(StageMapRules::awardFor(0, 0, {}, 0).percent, 100);
}

TEST_F(StageMapRulesTest, HeartsRefillOneEveryFiveSecondsUpToFive) {
    StageHearts hearts;
    hearts.load();
    EXPECT_EQ(hearts.count(), 5) << "never stored: five hearts";
    EXPECT_FALSE(hearts.refilling());
    hearts.tickSecond(1000);
    EXPECT_EQ(SavedKeys::getHealth(), 0) << "full hearts store nothing";

    // Two hearts, the mark 12 seconds ago: two more, and the mark moves on by ten.
    SavedKeys::setHealth(3);
    SavedKeys::setHealthTimeMark(988);
    hearts.load();
    hearts.tickSecond(1000);
    EXPECT_EQ(hearts.count(), 4);
    EXPECT_EQ(SavedKeys::getHealth(), 5);
    EXPECT_EQ(SavedKeys::getHealthTimeMark(), 998);
    hearts.tickSecond(1003);
    EXPECT_EQ(hearts.count(), 5);
    EXPECT_EQ(SavedKeys::getHealth(), 6);
    EXPECT_EQ(SavedKeys::getHealthTimeMark(), 0) << "cleared at five";

    // No hearts and no refill running: the refill starts now instead of counting from INT_MIN.
    SavedKeys::setHealth(1);
    SavedKeys::setHealthTimeMark(0);
    hearts.load();
    EXPECT_EQ(hearts.count(), 0);
    hearts.tickSecond(INT_MAX - 2);
    EXPECT_EQ(hearts.count(), 0);
    EXPECT_EQ(SavedKeys::getHealthTimeMark(), INT_MAX - 2);
    hearts.tickSecond(INT_MAX);
    EXPECT_EQ(hearts.count(), 0);
}

} // namespace
