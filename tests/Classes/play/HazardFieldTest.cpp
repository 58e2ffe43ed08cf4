#include "PlayWorldTestSupport.h"

#include "actors/Jelly.h"
#include "actors/Wall.h"
#include "play/CoinField.h"
#include "play/HazardField.h"
#include "play/PlayCamera.h"

namespace {

// A bird running at a wall: rogue play's walls stop it once the wall's centre line is within its
// front half, versus walls as soon as their edges meet; either way it ends beside the wall, turned.
TEST_F(PlayWorldTest, AWallTurnsABirdRunningIntoItByTheModesReach) {
    struct Case {
        const char* what;
        bool edges;
        float side;    // the bird stands left (-1) or right (+1) of the wall
        float overlap; // how far inside the mode's reach (negative: short of it)
        float directionX;
        bool turns;
    };
    const Case cases[] = {
        {"rogue: the wall's line inside the front half", false, -1, 2, 1, true},
        {"rogue: just short of it", false, -1, -2, 1, false},
        {"rogue: leftwards", false, 1, 2, -1, true},
        {"versus: the edges overlap", true, -1, 2, 1, true},
        {"versus: the edges overlap, running away", true, -1, 2, -1, false},
        {"versus: just apart", true, 1, -2, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HazardField hazards(HazardField::Rules{.wallsStopAtEdges = c.edges});
        hazards.setLayer(world);
        Wall* wall = Wall::create();
        wall->setPosition(320, 300);
        hazards.add(wall);
        Bird* bird = addBird();
        const float half = bird->getWidth() / 2;
        const float wallHalf = wall->getWidth() / 2;
        const float reach = c.edges ? half + wallHalf : half;
        bird->setPosition(320 + c.side * (reach - c.overlap), 300);
        bird->setDirectionX(c.directionX);
        hazards.bounceOffWalls(bird, field);
        EXPECT_EQ(bird->getDirectionX() == -c.directionX, c.turns);
        if (c.turns) {
            EXPECT_FLOAT_EQ(bird->getPositionX(), 320 + c.side * (half + wallHalf));
            EXPECT_EQ(bird->isFacingLeft(), c.directionX > 0);
        }
        hazards.clear();
    }
}

// A jelly knocked out (no hits left) on its stair breaks there, and one that falls onto a stair
// breaks as it lands; while the hippo is about, jellies settle on their stair and never break.
TEST_F(PlayWorldTest, JelliesBreakOnTheirStairUnlessTheyAreUnbreakable) {
    for (bool unbreakable : {false, true}) {
        SCOPED_TRACE(unbreakable);
        HazardField hazards;
        hazards.setLayer(world);
        CoinField coins;
        coins.setLayer(world);
        PlayCamera camera;
        camera.setWorld(world);
        Stair* low = addStair(0, 1, STAIR_NORMAL);
        Stair* high = addStair(2, 1, STAIR_NORMAL);
        Jelly* resting = Jelly::create();
        resting->setPosition(low->getPositionX(), low->getPositionY() + resting->getHeight() / 2);
        resting->setHitCount(0);
        hazards.add(resting);
        Jelly* falling = Jelly::create();
        falling->setPosition(high->getPositionX(), high->getPositionY() + falling->getHeight() / 2 + 2);
        falling->setDroping(true);
        hazards.add(falling);
        hazards.tickJellies(field, coins, camera, -80, unbreakable);
        EXPECT_EQ(hazards.getJellys()->size(), unbreakable ? 2u : 0u);
        if (unbreakable) {
            EXPECT_EQ(low->getJJelly(), resting);
            EXPECT_EQ(high->getJJelly(), falling);
            EXPECT_FALSE(falling->getDroping());
            EXPECT_FLOAT_EQ(falling->getPositionY(), high->getPositionY() + falling->getHeight() / 2);
        }
        hazards.clear();
        field.clear();
    }
}

} // namespace
