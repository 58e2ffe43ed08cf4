#include "../../GameTestEnvironment.h"

#include "actors/Coin.h"
#include "actors/Fan.h"
#include "actors/Stair.h"
#include "actors/Wall.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "data/FloorDto.h"
#include "data/ItemDto.h"
#include "data/PattenDto.h"
#include "data/SpecialRateDto.h"
#include "data/StageDto.h"
#include "data/WallSetDto.h"
#include "play/CoinField.h"
#include "play/FloorLayer.h"
#include "play/HazardField.h"
#include "play/PlayCamera.h"
#include "play/StairField.h"
#include "scenes/stage/StageFloors.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stage floors on a small stage made here: its rates, rest floors, patterns, wall sets and coins.
class StageFloorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment_.setUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/Bird.plist");
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/cloud.plist");
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        world = eng::Layer::create();
        scene->addChild(world);
        stairs.setLayer(world);
        hazards.setLayer(world);
        coins.setLayer(world);
        MathUtil::shareMathUtil()->srand48(1429980005);

        stage = StageDto::create();
        stage->setTotalFloor(100);
        StageRates rates;
        rates.cloudRateByFloor = 0.6f;
        stage->setRates(rates);
        star = ItemDto::create();
        star->setItemId("coin_type_star");
        star->setUrl("gold01");
        star->setAppearRateLeft(0);
        star->setAppearRateRight(1);
        stage->addItem(star);
    }

    void TearDown() override {
        stairs.clear();
        hazards.clear();
        environment_.tearDown();
        eng::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
    }

    // Floor n's four stairs, left to right.
    std::vector<Stair*> floor(int n) const {
        std::vector<Stair*> row;
        for (const auto& s : stairs) {
            if (s->getLevel() == n - 1) {
                row.push_back(s.get());
            }
        }
        return row;
    }
    void addFloors(int n) {
        floors.setStage(stage);
        for (int i = 0; i < n; ++i) {
            floors.addStair();
        }
    }
    // A pattern of rows given bottom to top.
    static PattenDto* pattern(const char* id, const std::vector<std::string>& rows) {
        PattenDto* p = PattenDto::create();
        p->setId(id);
        // The floor list reads top to bottom.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            FloorDto* f = FloorDto::create();
            f->setFloorPatten(it->c_str());
            p->addFloor(f);
        }
        return p;
    }

    eng::Layer* world = nullptr;
    StairField stairs;
    HazardField hazards;
    CoinField coins;
    FloorLayer rows{stairs, hazards};
    StageFloors floors{stairs, hazards, coins, rows};
    eng::RefPtr<StageDto> stage;
    eng::RefPtr<ItemDto> star;

private:
    GameTestEnvironment environment_{"stage-floors"};
};

TEST_F(StageFloorsTest, RestFloorsAreFourColourCloudsWithoutCoins) {
    stage->setRestFloorGap(4);
    addFloors(16);
    for (int n = 1; n <= 16; ++n) {
        const std::vector<Stair*> row = floor(n);
        ASSERT_EQ(row.size(), 4u) << "floor " << n;
        int colour = 0, clouds = 0, withCoins = 0;
        for (Stair* s : row) {
            colour += s->isColorCloud() ? 1 : 0;
            clouds += s->getState() != STAIR_EMPTY ? 1 : 0;
            withCoins += s->getCCoin() ? 1 : 0;
        }
        if (n == 1 || n == 6 || n == 11 || n == 16) {
            EXPECT_EQ(colour, 4) << "floor " << n;
            EXPECT_EQ(withCoins, 0) << "floor " << n;
        } else {
            EXPECT_EQ(colour, 0) << "floor " << n;
            EXPECT_GE(clouds, 1) << "floor " << n;
            EXPECT_LE(clouds, 3) << "floor " << n;
        }
        EXPECT_FLOAT_EQ(row[0]->getPositionY(), float(n) * 80) << "floor " << n;
    }
}

// Unforced coins: none on floors 1 to 3, none from TotalFloor - 1 up; in between the item table
// (here a star on every draw) puts one on many clouds.
TEST_F(StageFloorsTest, CoinsStayOffTheFirstAndTheTopFloors) {
    stage->setTotalFloor(30);
    addFloors(40);
    int between = 0;
    for (const auto& s : stairs) {
        const int n = s->getLevel() + 1;
        if (n <= 3 || n >= 29) {
            EXPECT_EQ(s->getCCoin(), nullptr) << "floor " << n;
        } else if (s->getCCoin()) {
            ++between;
            EXPECT_EQ(s->getCCoin()->getItem_Dto(), star.get());
        }
    }
    EXPECT_GT(between, 20);
    EXPECT_EQ(star->getTotalCount(), between);
}

// A special rate takes over after its trigger floor (the count before the new floor) for the rest
// of the attempt, and the stage record keeps its own rates for the next attempt.
TEST_F(StageFloorsTest, SpecialRatesFromTheFloorAfterTheirTrigger) {
    SpecialRateDto* special = SpecialRateDto::create();
    special->setTriggerFloor(20);
    special->rates().cloudRateByFloor = 0.6f;
    special->rates().moveCloudRate = 1;
    stage->addSpecialRate(special);
    addFloors(30);
    for (int n = 1; n <= 30; ++n) {
        int moving = 0, clouds = 0;
        for (Stair* s : floor(n)) {
            moving += s->getState() == STAIR_MOVE_TURN ? 1 : 0;
            clouds += s->getState() != STAIR_EMPTY ? 1 : 0;
        }
        if (n <= 20) {
            EXPECT_EQ(moving, 0) << "floor " << n;
        } else {
            // A moving-cloud floor: one cloud drifting alone, no coin.
            EXPECT_EQ(moving, 1) << "floor " << n;
            EXPECT_EQ(clouds, 1) << "floor " << n;
        }
    }
    EXPECT_FLOAT_EQ(floors.getRates().moveCloudRate, 1);
    EXPECT_FLOAT_EQ(stage->getMoveCloudRate(), 0);
}

// A pattern is laid at the floor after its appear floor; a floor-count finish that falls on the
// pattern's rows is set by the first random floor above them.
TEST_F(StageFloorsTest, APatternAtItsFloorAndTheFinishAboveIt) {
    stage->setFinType(FINISH_TYPE_FLOOR_COUNT);
    stage->setFinLine(5);
    stage->addFloorPatten(3, pattern("p", {"00-Jn0n0n0", "00-hnTnhnh", "00-0n0n0n0"}));
    floors.setStage(stage);
    floors.initStairs(0);
    EXPECT_GE(floors.getRowBudget(), StageFloors::kRowLimit);
    const std::vector<Stair*> four = floor(4), five = floor(5), six = floor(6);
    ASSERT_EQ(five.size(), 4u);
    EXPECT_EQ(four[0]->getState(), STAIR_SPRING);
    EXPECT_EQ(five[0]->getState(), STAIR_EMPTY);
    EXPECT_EQ(five[1]->getState(), STAIR_STONE);
    EXPECT_EQ(six[0]->getState(), STAIR_NORMAL);
    EXPECT_FLOAT_EQ(floors.getFinishHeight(), 7 * 80 + 80);
}

// A pattern of a later screen lock stops the filling at the start; the world waits for the lock.
TEST_F(StageFloorsTest, APatternOfALaterLockWaits) {
    PattenDto* arena = pattern("arena", {"00-0n0n0n0", "00-0n0n0n0"});
    arena->setLockId(1);
    stage->addFloorPatten(4, arena);
    floors.setStage(stage);
    floors.initStairs(0);
    EXPECT_EQ(floors.getFloorCount(), 4);
    EXPECT_EQ(floors.getPendingPattern(), arena);
    stairs.clear();
    floors.initStairs(1);
    EXPECT_GE(floors.getFloorCount(), 16);
}

// A wall set stands a wall on every floor of its stretch, at its column's boundary.
TEST_F(StageFloorsTest, AWallSetOnItsFloors) {
    WallSetDto* set = WallSetDto::create();
    set->setColumn(2);
    set->setStartLine(8);
    set->setEndLine(10);
    stage->addWallSet(set);
    addFloors(12);
    std::vector<float> heights;
    for (const auto& wall : *hazards.getWalls()) {
        EXPECT_FLOAT_EQ(wall->getPositionX(), 320);
        heights.push_back(wall->getPositionY() - wall->getContentSize().height / 2);
    }
    EXPECT_EQ(heights, (std::vector<float>{640, 720, 800}));
}

// A forced coin (a pattern's "1") draws until an item comes up, even from a table with gaps.
TEST_F(StageFloorsTest, AForcedCoinDrawsUntilAnItemComesUp) {
    star->setAppearRateLeft(0.5f);
    star->setAppearRateRight(0.55f);
    stage->addFloorPatten(0, pattern("coins", {"00-0n0n0n01111"}));
    floors.setStage(stage);
    floors.initStairs(0);
    for (Stair* s : floor(1)) {
        ASSERT_NE(s->getCCoin(), nullptr);
        EXPECT_EQ(s->getCCoin()->getItem_Dto(), star.get());
    }
}

} // namespace
