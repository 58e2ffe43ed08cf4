/*
 * Checks hazards one at a time by laying rows from pattern texts, placing a bird by hand and
 * calling the scene's tick or collision method directly, so a result comes from a known call and
 * not from a played run. Where an outcome takes time, such as a hop, a fall or sinking away, the
 * test steps frames before it looks again. Expected positions are worked out from the nodes' own
 * sizes and positions.
 */
#include "RogueSceneFixture.h"

#include "actors/Coin.h"
#include "actors/Dropper.h"
#include "actors/Fan.h"
#include "actors/Jelly.h"
#include "actors/Wall.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

class HazardInPlayTest : public RogueSceneTest {
protected:
    // A bird outside the scene's own: the hazards treat every bird alike.
    eng::RefPtr<Bird> looseBird(bool fat) {
        eng::RefPtr<Bird> b = Bird::create();
        b->setBid(1);
        if (fat) {
            b->updateFatLevel(true);
        }
        return b;
    }
};

TEST_F(HazardInPlayTest, AnUpwardFanLiftsOnlyABirdOfNormalWeight) {
    std::vector<Stair*> row = layRow(1, "00-UnhnhnD");
    const float fanTop = row[0]->getPositionY() + 60;
    for (bool fat : {false, true}) {
        eng::RefPtr<Bird> b = looseBird(fat);
        ASSERT_EQ(b->getFatLevel(), fat ? 2 : 1);
        b->setFlying(true);
        b->setDirectionY(-1);
        // One tick in the fan takes 1 off the falling speed, 6 to 5, and sets the fanned state.
        b->setFlyVY(6);
        b->setPosition(row[0]->getPositionX(), fanTop);
        game->tick_fan(b.get());
        if (fat) {
            EXPECT_EQ(b->getFanned(), 0) << "a fat bird is not lifted";
            // Its fan state still resets once it is out of the fan.
            b->setFanned(1);
            // A height of 400 above the fan is out of its reach, so the tick clears the state set
            // by hand and leaves the direction as it was.
            b->setPosition(row[0]->getPositionX(), fanTop + 400);
            game->tick_fan(b.get());
            EXPECT_EQ(b->getFanned(), 0);
            EXPECT_FLOAT_EQ(b->getDirectionY(), -1);
        } else {
            EXPECT_EQ(b->getFanned(), 1) << "the fall brakes";
            EXPECT_FLOAT_EQ(b->getFlyVY(), 5);
        }
    }
}

TEST_F(HazardInPlayTest, SideWindPushesAlongAndStopsOutsideIt) {
    layRow(1, "10-0n0n0n0");
    eng::RefPtr<Bird> b = looseBird(false);
    Fan* fan = game->getFans()->at(0);
    b->setDirectionX(1);
    b->setFlying(false);
    b->setPosition(fan->getPositionX() + 100, fan->getPositionY());
    game->tick_fan(b.get());
    EXPECT_TRUE(b->getIsVFan());
    b->setPosition(fan->getPositionX() + 100, fan->getPositionY() + 200);
    game->tick_fan(b.get());
    EXPECT_FALSE(b->getIsVFan());
}

TEST_F(HazardInPlayTest, ABirdTouchingAWallTurnsFlushAgainstIt) {
    layRow(1, "00-0Yhnhnh");
    Wall* wall = game->getWalls()->at(0);
    const float wx = wall->getPositionX();
    Bird* b = bird;
    const float halfW = b->getWidth() / 2;
    ASSERT_GT(halfW, 0);
    struct Case {
        float dirX, x;
        bool turns;
    };
    // What counts is whether the bird's leading edge has passed the wall's centre line. Moving
    // right with a half width of 30 and the wall at 300, x = 270.5 puts the edge at 300.5 and
    // turns the bird, while 269.5 gives 299.5 and does not. A turned bird is also moved back to
    // touch the near side: with a wall 20 wide it ends at 300 - (10 + 30) = 260.
    for (const Case& c : {Case{1, wx - halfW + 0.5f, true}, Case{1, wx - halfW - 0.5f, false},
                          Case{-1, wx + halfW - 0.5f, true}, Case{-1, wx + halfW + 0.5f, false}}) {
        b->setDirectionX(c.dirX);
        b->setPosition(c.x, wall->getPositionY());
        game->checkBirdAndWalls(b);
        if (c.turns) {
            EXPECT_FLOAT_EQ(b->getDirectionX(), -c.dirX);
            EXPECT_FLOAT_EQ(b->getPositionX(), wx - c.dirX * (wall->getContentSize().width / 2 + halfW));
        } else {
            EXPECT_FLOAT_EQ(b->getDirectionX(), c.dirX);
            EXPECT_FLOAT_EQ(b->getPositionX(), c.x);
        }
    }
}

TEST_F(HazardInPlayTest, AWornOutJellyBreaksIntoItsCoin) {
    std::vector<Stair*> row = layRow(1, "00-0n0n0n020001000");
    ASSERT_EQ(game->getJellys()->size(), 1u);
    Jelly* jelly = game->getJellys()->at(0);
    game->tick_jelly();
    EXPECT_EQ(game->getJellys()->size(), 1u) << "a whole jelly rests on its stair";
    EXPECT_EQ(row[0]->getJJelly(), jelly);
    // A hit count of 0 marks the jelly as worn out; the next tick takes it from the list and
    // leaves a DROP coin on its stair.
    jelly->setHitCount(0);
    game->tick_jelly();
    EXPECT_TRUE(game->getJellys()->empty());
    ASSERT_NE(row[0]->getCCoin(), nullptr);
    EXPECT_EQ(row[0]->getCCoin()->getCoinType(), DROP);
}

TEST_F(HazardInPlayTest, ADropperHealsOnlyAfterItsHop) {
    std::vector<Stair*> row = layRow(1, "00-0n0n0n0");
    Dropper* drop = Dropper::create();
    drop->setPosition(row[0]->getPositionX(), row[0]->getPositionY() + 30);
    game->getWorldLayer()->addChild(drop);
    game->getDrops()->add(drop);
    drop->showup();
    bird->setMaxHp(3, false);
    bird->setHp(2);
    bird->setPosition(drop->getPosition());
    game->checkBirdAndDrops(bird);
    EXPECT_EQ(bird->getHp(), 2) << "not during the 0.4 s hop";
    // At 60 frames a second this is 0.5 s, past the hop. The bird is then placed again because the
    // dropper may have moved.
    step(30);
    bird->setPosition(drop->getPosition());
    game->checkBirdAndDrops(bird);
    EXPECT_EQ(bird->getHp(), 3);
    EXPECT_TRUE(game->getDrops()->empty());
}

TEST_F(HazardInPlayTest, TwoHundredBrokenStonesGiveHeartsThatAllFallAndAreReleased) {
    std::vector<Stair*> stones;
    for (int level = 10; level < 60; ++level) {
        for (Stair* stone : layRow(level, "00-ThThThT")) {
            stones.push_back(stone);
        }
    }
    ASSERT_EQ(stones.size(), 200u);
    // A bird that goes through stones breaks each one it rises into.
    bird->setThroughStone(true);
    for (Stair* stone : stones) {
        // The bird's centre goes half its height plus 2 under the stone, so its head is just below
        // the stone as it rises.
        putInAir(stone->getPositionX(), stone->getPositionY() - bird->getHeight() / 2 - 2, 1, 6);
        game->checkBirdAndStairs(bird);
    }
    ASSERT_EQ(game->getStonesBroken(), 200);
    const auto hearts =
        size_t(std::count_if(stones.begin(), stones.end(), [](Stair* s) { return s->getHPs() == 0; }));
    EXPECT_GE(hearts, 10u) << "about one stone in ten lets a heart fall";
    ASSERT_EQ(game->getDrops()->size(), hearts) << "every heart joins the droppers";

    // The RefPtrs keep the droppers alive after the scene lets go of them, so their parent can
    // still be read at the end.
    std::vector<std::pair<eng::RefPtr<Dropper>, float>> fallen;
    for (const auto& drop : *game->getDrops()) {
        fallen.emplace_back(drop, drop->getPositionY());
    }
    for (int frame = 0; frame < 240; ++frame) {
        game->tick_drop();
        step();
    }
    const Stair* startRow = game->getStairs()[0].get();
    for (const auto& [drop, from] : fallen) {
        EXPECT_LT(drop->getPositionY(), from - 500) << "it fell";
        EXPECT_FLOAT_EQ(drop->getPositionY(), startRow->getPositionY() + drop->getHeight() / 2)
            << "onto the start row";
        EXPECT_FALSE(drop->getDroping());
    }

    game->releaseStairs(startRow->getPositionY() + 1000);
    // The list empties at once, while the sprites still have to sink out of the world.
    EXPECT_TRUE(game->getDrops()->empty());
    // One after another, 0.1 s apart, each sinking for 0.5 s.
    step(int(hearts) * 6 + 40);
    // The wait covers the last heart: 20 hearts give 160 frames, while the last one starts within
    // 120 and sinks for 30.
    for (const auto& [drop, from] : fallen) {
        EXPECT_EQ(drop->getParent(), nullptr) << "released: it sank away and left the world";
    }
}

TEST_F(HazardInPlayTest, PassingTheBossMeltsStonesAndDownwardFans) {
    std::vector<Stair*> row = layRow(1, "00-TnDnUnM");
    game->stone_meltdown();
    EXPECT_EQ(row[0]->getState(), STAIR_NORMAL);
    EXPECT_EQ(row[1]->getFFan(), nullptr);
    EXPECT_EQ(row[1]->getState(), STAIR_NORMAL);
    ASSERT_NE(row[2]->getFFan(), nullptr) << "an upward fan stays";
    EXPECT_EQ(row[3]->getState(), STAIR_NORMAL);
    // The downward fan has left the scene's list as well as its stair.
    EXPECT_EQ(game->getFans()->size(), 1u);
}

} // namespace
