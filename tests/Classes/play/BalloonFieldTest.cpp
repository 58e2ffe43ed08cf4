#include "PlayWorldTestSupport.h"

#include "actors/Coin.h"
#include "actors/Wall.h"
#include "play/BalloonField.h"
#include "play/CoinField.h"
#include "play/HazardField.h"
#include "play/PlayCamera.h"

#include <algorithm>

namespace {

class BalloonFieldTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        balloons.setLayer(world);
        coins.setLayer(world);
        hazards.setLayer(world);
        camera.setWorld(world);
    }

    void TearDown() override {
        balloons.clear();
        hazards.clear();
        PlayWorldTest::TearDown();
    }

    void tick() {
        balloons.tick(field, hazards, coins, camera, -80, [this](Stair* s) {
            ++forced;
            if (!s->getCCoin()) {
                Coin* coin = Coin::create();
                coin->initData(DROP, 0);
                coins.standOnStair(coin, s);
            }
        });
    }

    Coin* coinOn(Stair* s) {
        Coin* coin = Coin::create();
        coin->initData(DROP, 0);
        coins.standOnStair(coin, s);
        return coin;
    }

    BalloonField balloons;
    CoinField coins;
    HazardField hazards;
    PlayCamera camera;
    int forced = 0;
};

// The player runs into a bubble ahead of it: caught (frozen, drawn to the bubble's place) and the
// bubble is gone; a balloon ahead of it turns it back beside the balloon, which is knocked its way.
TEST_F(BalloonFieldTest, ABubbleCatchesThePlayerAndABalloonTurnsItBack) {
    struct Case {
        const char* what;
        int type;
        float directionX;
        float offset; // the entry's x from the bird's, ahead of it when its sign is the direction's
        BalloonField::Meeting met;
    };
    const Case cases[] = {
        {"a bubble ahead, running right", 1, 1, 10, BalloonField::Meeting::Bubble},
        {"a bubble ahead, running left", 1, -1, -10, BalloonField::Meeting::Bubble},
        {"a bubble behind", 1, 1, -10, BalloonField::Meeting::None},
        {"a balloon ahead, running right", 0, 1, 10, BalloonField::Meeting::Balloon},
        {"a balloon ahead, running left", 0, -1, -10, BalloonField::Meeting::Balloon},
        {"a balloon out of reach", 0, 1, 60, BalloonField::Meeting::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stair* s = addStair(1, 2, STAIR_NORMAL);
        Balloon* entry = balloons.hang(s, c.type, hazards.getWalls());
        eng::RefPtr<Balloon> held = entry;
        Bird* bird = addBird();
        bird->setPosition(entry->getPositionX() - c.offset, entry->getPositionY());
        bird->setDirectionX(c.directionX);
        EXPECT_EQ(balloons.checkBird(bird), c.met);
        switch (c.met) {
        case BalloonField::Meeting::Bubble:
            EXPECT_FALSE(balloons.contains(entry));
            EXPECT_TRUE(bird->getPaused());
            step(20);
            EXPECT_FLOAT_EQ(bird->getPositionX(), entry->getPositionX());
            EXPECT_EQ(entry->getParent(), nullptr);
            break;
        case BalloonField::Meeting::Balloon: {
            EXPECT_TRUE(balloons.contains(entry));
            EXPECT_FLOAT_EQ(bird->getDirectionX(), -c.directionX);
            const float beside = entry->getWidth() / 2 + bird->getWidth() / 2;
            EXPECT_FLOAT_EQ(bird->getPositionX(), entry->getPositionX() - c.directionX * beside);
            EXPECT_TRUE(entry->getHitting());
            break;
        }
        case BalloonField::Meeting::None:
            EXPECT_TRUE(balloons.contains(entry));
            EXPECT_FALSE(bird->getPaused());
            break;
        }
        bird->unfreezee(true);
        bird->removeFromParent();
        balloons.clear();
        field.clear();
    }
}

// A balloon that rises under a cloud already holding a balloon makes that one grow by a tenth, up
// to one and a half, and is gone; one that rises under a free cloud stops there and takes the coin
// of the floor it rose through.
TEST_F(BalloonFieldTest, ARisingBalloonGrowsTheOneAboveOrStopsUnderAFreeCloud) {
    for (float start : {1.0f, 1.45f, 1.5f}) {
        SCOPED_TRACE(start);
        Stair* low = addStair(1, 0, STAIR_NORMAL);
        for (int c : {0, 2, 3}) {
            addStair(c, 0, STAIR_EMPTY);
        }
        Stair* high = addStair(1, 1, STAIR_NORMAL);
        Balloon* top = balloons.hang(high, 0, hazards.getWalls());
        top->setScale(start);
        Balloon* riser = balloons.hang(low, 0, hazards.getWalls());
        eng::RefPtr<Balloon> held = riser;
        riser->setPositionY(high->getPositionY() - 44);
        riser->drop();
        tick();
        EXPECT_FALSE(balloons.contains(riser));
        EXPECT_EQ(riser->getParent(), nullptr);
        EXPECT_FLOAT_EQ(top->getScale(), std::min(start + 0.1f, 1.5f));
        balloons.clear();
        field.clear();
    }

    Stair* low = addStair(1, 0, STAIR_NORMAL);
    for (int c : {0, 2, 3}) {
        addStair(c, 0, STAIR_EMPTY);
    }
    Stair* high = addStair(1, 1, STAIR_NORMAL);
    Coin* coin = coinOn(low);
    eng::RefPtr<Coin> heldCoin = coin;
    Balloon* riser = Balloon::create();
    riser->setPosition(high->getPositionX(), high->getPositionY() - 44);
    world->addChild(riser);
    balloons.getList()->add(riser);
    riser->drop();
    tick();
    EXPECT_TRUE(balloons.contains(riser));
    EXPECT_FALSE(riser->getDroping());
    EXPECT_FLOAT_EQ(riser->getPositionY(), high->getPositionY() - riser->getHeight() / 2);
    EXPECT_EQ(low->getCCoin(), nullptr);
    EXPECT_FALSE(coins.contains(coin));
    tick();
    EXPECT_EQ(high->getBBalloon(), riser);
}

// A balloon knocked into a wall pops: the floor below it gets a coin, hidden in the balloon until it
// bursts; with no floor below nothing is forced. Over no cloud a balloon rises; far below it leaves.
TEST_F(BalloonFieldTest, ABalloonKnockedIntoAWallPopsAndLeavesACoinBelow) {
    Stair* low = addStair(2, 0, STAIR_NORMAL);
    for (int c : {0, 1, 3}) {
        addStair(c, 0, STAIR_EMPTY);
    }
    Stair* high = addStair(2, 1, STAIR_NORMAL);
    Balloon* balloon = balloons.hang(high, 0, hazards.getWalls());
    eng::RefPtr<Balloon> held = balloon;
    Wall* wall = Wall::create();
    wall->setPosition(balloon->getPositionX() + 50, balloon->getPositionY());
    hazards.add(wall);
    balloon->hitted(-1, nullptr);
    tick();
    EXPECT_EQ(forced, 1);
    EXPECT_FALSE(balloons.contains(balloon));
    EXPECT_TRUE(balloon->getDied());
    ASSERT_NE(low->getCCoin(), nullptr);
    Coin* coin = low->getCCoin();
    EXPECT_EQ(balloon->getAccessory(), coin);
    EXPECT_FALSE(coin->isVisible());
    step(60);
    EXPECT_EQ(balloon->getParent(), nullptr);
    EXPECT_TRUE(coin->isVisible());

    Balloon* drifter = Balloon::create();
    drifter->setPosition(80, 1000);
    world->addChild(drifter);
    balloons.getList()->add(drifter);
    tick();
    EXPECT_TRUE(drifter->getDroping());
    EXPECT_GT(drifter->getPositionY(), 1000);
    drifter->setPositionY(-200);
    tick();
    EXPECT_FALSE(balloons.contains(drifter));
}

} // namespace
