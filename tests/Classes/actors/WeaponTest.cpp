/*
 * Checks how bombs fall, count down, get knocked, explode, chain and come back, and how bullets
 * fly and leave marks. A bomb made by the fixture's helper gets the shared lists of stairs, walls,
 * weapons and birds and joins the weapon list, so its blast can reach what a test has placed. Time
 * moves in frames, 60 to the second: a test starts a fall, knock or blast, runs a number of frames
 * and reads the states. The host records effects and bird damage and supplies the random draws.
 */
#include "ActorTestSupport.h"

#include "actors/Bullet.h"
#include "actors/Stair.h"
#include "actors/Wall.h"
#include "actors/Weapon.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"

namespace {

using Play = ActorSceneHost::EffectPlay;

class WeaponTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        player = eng::Node::create();
        player->setPosition(-1000, -1000); // far away unless a test moves it
        world->addChild(player);
        targets->add(player);
        // A fresh record gives the bird 3 hp and no shield.
        host.birds[player] = {};
        auto* center = eng::NotificationCenter::getInstance();
        center->addObserver(
            world, [this](eng::Ref*) { ++gameOvers; }, "game_over");
        center->addObserver(
            world, [this](eng::Ref* bird) { npcBlown.push_back(bird); }, "npc_blowup");
    }

    // The bomb starts at rest: no fuse runs until land(). The tag decides how other bombs treat
    // it, which is why some tests pass 0 or 1001.
    Weapon* bombAt(float x, float y, int tag = Weapon::kChainBombTag) {
        Weapon* bomb = Weapon::create();
        bomb->setTag(tag);
        bomb->setPosition(x, y);
        bomb->setStairs(stairs);
        bomb->setWalls(walls);
        bomb->setWeapons(weapons);
        bomb->setTargets(targets);
        world->addChild(bomb);
        weapons->add(bomb);
        kept.emplace_back(bomb);
        return bomb;
    }
    // Column centres lie at x 80, 240, 400 and 560, so column 1 stands where many tests put their
    // bomb.
    Stair* stairAt(int column, float y, int state) {
        Stair* stair = Stair::create();
        stair->initStair(column, y, 1);
        stair->setState(state);
        world->addChild(stair);
        stairs->add(stair);
        return stair;
    }
    // Lets the 0.25 s boom run out, ticking the bombs each frame like the scene does.
    void runFrames(int frames) {
        stepWith(frames, [this] {
            // Bombs leave the list when their boom ends, so the loop walks a snapshot instead of
            // the live list.
            for (const auto& w : weapons->snapshot()) {
                w->tick();
            }
        });
    }

    eng::RefPtr<StairList> stairs = StairList::create();
    eng::RefPtr<WallList> walls = WallList::create();
    eng::RefPtr<WeaponList> weapons = WeaponList::create();
    eng::RefPtr<BirdList> targets = BirdList::create();
    // Holds a reference to each bomb made by bombAt(). A finished blast drops the bomb from its
    // list and parent, and the checks that follow could otherwise read a freed object.
    std::vector<eng::RefPtr<Weapon>> kept;
    eng::Node* player = nullptr;
    int gameOvers = 0;
    std::vector<eng::Ref*> npcBlown;
};

TEST_F(WeaponTest, LandedBombCountsDownAndExplodesFiveSecondsLater) {
    Weapon* bomb = bombAt(240, 100);
    EXPECT_EQ(bomb->getBlowUpCountDown(), INT_MIN);
    bomb->drop();
    bomb->land();
    EXPECT_TRUE(bomb->getActived());
    EXPECT_EQ(bomb->getBlowUpCountDown(), 5);

    // After 239 frames three full seconds have passed, so 5 has dropped to 2. Frame 240 completes
    // the fourth second and swaps the picture; frame 300 completes the fifth and starts the boom.
    runFrames(239);
    EXPECT_EQ(pictureOf(bomb->getPicture()), "material/boss_monkey_bomb.png");
    EXPECT_EQ(bomb->getBlowUpCountDown(), 2);
    runFrames(1);
    EXPECT_EQ(pictureOf(bomb->getPicture()), "material/bomb2.png");
    runFrames(59);
    EXPECT_FALSE(bomb->getBlowing());
    runFrames(1);
    EXPECT_TRUE(bomb->getBlowing());
    EXPECT_EQ(pictureOf(bomb->getPicture()), "material/boss_monkey_bomb_boom.png");
    EXPECT_EQ(audio().timesPlayed("material/sounds/orang_Bomb.wav"), 1);
    runFrames(15);
    EXPECT_FALSE(weapons->contains(bomb));
    EXPECT_EQ(bomb->getParent(), nullptr);
}

TEST_F(WeaponTest, BombWithoutCountDownNeverExplodesByItself) {
    Weapon* bomb = bombAt(240, 100);
    bomb->setNoCountDown(true);
    bomb->land();
    // Ten seconds, twice the normal fuse. Landing still sets the count to 5, but it stays there.
    runFrames(600);
    EXPECT_FALSE(bomb->getBlowing());
    EXPECT_EQ(bomb->getBlowUpCountDown(), 5);
}

TEST_F(WeaponTest, LandingNextToAnotherBombOrLandingAgainExplodesAtOnce) {
    Weapon* resting = bombAt(240, 100);
    const float reach = resting->blastRadius();

    Weapon* near = bombAt(240 + reach, 100);
    near->land();
    EXPECT_TRUE(near->getBlowing()) << "exactly 2.5 widths away is within";

    // near has to leave the list first: far will stand 1 unit from it and would explode on its
    // first landing for that reason, hiding the result for resting.
    weapons->remove(near);
    Weapon* far = bombAt(240 + reach + 1, 100);
    far->land();
    EXPECT_FALSE(far->getBlowing());
    far->land();
    EXPECT_TRUE(far->getBlowing()) << "an active bomb that lands again";

    Weapon* untagged = bombAt(240, 300);
    Weapon* beside = bombAt(240, 300, 0); // tags that are not positive do not count
    // With these two gone, untagged is the one bomb left near beside. They share the same spot, so
    // distance cannot be why nothing explodes.
    weapons->remove(resting);
    weapons->remove(far);
    untagged->setTag(-1);
    beside->land();
    EXPECT_FALSE(beside->getBlowing());
}

// One row of the blast table: the stair before, the bomb's horizontal distance from it, and the
// stair after the boom. A hit count of 4 or less becomes 5 and the stone stands; a count of 5
// breaks it. A null picture skips the image check.
struct StoneCase {
    const char* name;
    int state;
    int hitCount;
    bool unDefeat;
    float distance;
    // After the blast:
    int stateAfter;
    int hitCountAfter;
    const char* picture;
};

TEST_F(WeaponTest, BlastCracksOrBreaksStonesAndClearsClouds) {
    const float r = 2.5f * Weapon::create()->getWidth();
    const StoneCase cases[] = {
        {"fresh stone cracks", STAIR_STONE, 0, false, 10, STAIR_STONE, 5, "material/cloud_stone_6.png"},
        {"bumped stone cracks", STAIR_STONE, 4, false, 10, STAIR_STONE, 5, "material/cloud_stone_6.png"},
        {"cracked stone breaks", STAIR_STONE, 5, false, 10, STAIR_EMPTY, 5, "material/cloud_stone_1.png"},
        {"cloud fades", STAIR_NORMAL, 0, false, r, STAIR_EMPTY, 0, nullptr},
        {"spring fades", STAIR_SPRING, 0, false, 0, STAIR_EMPTY, 0, "material/cloud_j.png"},
        {"out of reach", STAIR_NORMAL, 0, false, r + 1, STAIR_NORMAL, 0, nullptr},
        {"undefeatable", STAIR_STONE, 0, true, 0, STAIR_STONE, 0, "material/cloud_stone_1.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stairs->clear();
        Stair* stair = stairAt(1, 400, c.state);
        stair->setMagma(c.state == STAIR_STONE);
        stair->setHitCount(c.hitCount);
        stair->setUnDefeat(c.unDefeat);
        Weapon* bomb = bombAt(240 + c.distance, 400);
        // The host's count runs on across the rows, so each row compares with the value before its
        // own blast.
        const int rocks = host.effectCount("brokenRock");
        bomb->blowUp();
        runFrames(15);
        EXPECT_EQ(stair->getState(), c.stateAfter);
        EXPECT_EQ(stair->getHitCount(), c.hitCountAfter);
        if (c.picture) {
            EXPECT_EQ(pictureOf(stair->getImg()), c.picture);
        }
        const bool broke = c.state == STAIR_STONE && c.stateAfter == STAIR_EMPTY;
        EXPECT_EQ(host.effectCount("brokenRock") - rocks, broke ? 1 : 0);
        if (c.state == STAIR_STONE && c.hitCount <= 4 && !c.unDefeat) {
            EXPECT_FALSE(stair->getMagma()) << "a cracked magma stone cools down";
        }
    }
}

TEST_F(WeaponTest, StoneSurvivesOneBlastAndBreaksOnTheNext) {
    Stair* stone = stairAt(1, 400, STAIR_STONE);
    bombAt(240, 400)->blowUp();
    runFrames(15);
    EXPECT_EQ(stone->getState(), STAIR_STONE);
    // The first blast raised the hit count from 0 to 5, and a stone at 5 breaks. Standing 10 units
    // to the side is still within reach.
    bombAt(250, 400)->blowUp();
    runFrames(15);
    EXPECT_EQ(stone->getState(), STAIR_EMPTY);
    // These 324 frames are 5.4 s, counted from the end of the second boom.
    runFrames(12 + 300 + 12);
    EXPECT_EQ(stone->getState(), STAIR_STONE) << "a broken stone comes back as a whole stone";
    EXPECT_EQ(stone->getHitCount(), 0);
    EXPECT_EQ(pictureOf(stone->getImg()), "material/cloud_stone_1.png");
}

TEST_F(WeaponTest, BlastHurtsThePlayerUnlessItIsShielded) {
    struct Case {
        const char* name;
        bool shielded;
        float distance;
        int hpAfter;
        int damagedCalls;
    };
    const float r = 2.5f * Weapon::create()->getWidth();
    // Reach is inclusive: at r the bird loses one of its 3 hp, at r + 1 none. The shielded bird
    // stands right on the bomb, so the shield alone saves it.
    for (const Case& c : {Case{"in reach", false, r, 2, 1}, Case{"blinking or immune", true, 0, 3, 0},
                          Case{"out of reach", false, r + 1, 3, 0}}) {
        SCOPED_TRACE(c.name);
        host.birds[player] = {};
        host.birds[player].shielded = c.shielded;
        player->setPosition(240 + c.distance, 400);
        bombAt(240, 400)->blowUp();
        // Read before any frame has run: the blow is counted when the blast starts, even for a
        // shielded bird or one out of reach.
        EXPECT_EQ(host.birds[player].bombBlows, 1) << "every blast is counted";
        runFrames(15);
        EXPECT_EQ(host.birds[player].hp, c.hpAfter);
        EXPECT_EQ(host.birds[player].damagedCalls, c.damagedCalls);
        EXPECT_EQ(gameOvers, 0);
    }
}

TEST_F(WeaponTest, BlastThatKillsThePlayerEndsTheGameAndTheBlast) {
    eng::LogCapture log;
    host.birds[player].hp = 1;
    player->setPosition(240, 400);
    Stair* carrier = stairAt(1, 390, STAIR_NORMAL);
    Stair* cloud = stairAt(2, 400, STAIR_NORMAL);
    Weapon* bomb = bombAt(240, 400);
    // The link goes both ways, with the bomb holding its stair as user object. The stair's side
    // must be cleared even when the blast ends early, or it would point at a bomb that is gone.
    carrier->setWWeapon(bomb);
    bomb->setUserObject(carrier);
    bomb->blowUp();
    runFrames(15);
    EXPECT_EQ(host.birds[player].hp, 0);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(log.contains("-- BOMB killed bird."));
    EXPECT_EQ(carrier->getWWeapon(), nullptr);
    EXPECT_FALSE(weapons->contains(bomb));
    EXPECT_EQ(bomb->getParent(), nullptr);
    EXPECT_EQ(cloud->getState(), STAIR_NORMAL) << "the blast stopped at the bird";
}

TEST_F(WeaponTest, BlastFadesWallsAndSetsOffOrClearsOtherWeapons) {
    Wall* wall = Wall::create();
    wall->setPosition(260, 400);
    world->addChild(wall);
    walls->add(wall);

    Weapon* bomb = bombAt(240, 400);
    Weapon* idle = bombAt(280, 400);
    // Without lists of its own, idle can pass the checks below only if the first bomb hands over
    // its lists.
    idle->setStairs(nullptr);
    idle->setWalls(nullptr);
    idle->setWeapons(nullptr);
    Weapon* banana = bombAt(220, 400, 1001);
    Weapon* shell = bombAt(230, 400, 0);
    // One unit out of the first bomb's reach. But idle stands 40 units nearer, which puts distant
    // 39 units inside the second blast.
    Weapon* distant = bombAt(240 + bomb->blastRadius() + 1, 400);

    bomb->blowUp();
    runFrames(15);
    EXPECT_TRUE(wall->getHide());
    EXPECT_TRUE(idle->getBlowing()) << "a bomb caught in the blast explodes in turn";
    EXPECT_EQ(idle->getWeapons(), weapons.get()) << "and takes over the lists of the first";
    EXPECT_EQ(idle->getStairs(), stairs.get());
    EXPECT_FALSE(weapons->contains(banana));
    EXPECT_EQ(banana->getParent(), nullptr);
    EXPECT_TRUE(weapons->contains(shell));
    EXPECT_FALSE(distant->getBlowing());
    EXPECT_FALSE(weapons->contains(bomb));
    EXPECT_FALSE(bomb->getBlowing());

    runFrames(15);
    EXPECT_FALSE(weapons->contains(idle));
    EXPECT_TRUE(distant->getBlowing()) << "the chain goes on through the second blast";
}

TEST_F(WeaponTest, KnockedBombExplodesAgainstAWallOrTheEdgeAndOtherwiseMovesOn) {
    Weapon* free = bombAt(240, 100);
    // A value of -1 sends the bomb to the right, 1 to the left. The first 80 units take 12 frames,
    // and a free bomb goes on for another 80 before it stops.
    free->hitted(-1);
    EXPECT_TRUE(free->getHitting());
    runFrames(12);
    EXPECT_FLOAT_EQ(free->getPositionX(), 320);
    runFrames(20);
    EXPECT_FLOAT_EQ(free->getPositionX(), 400);
    EXPECT_FALSE(free->getHitting());
    EXPECT_FALSE(free->getBlowing());

    Wall* wall = Wall::create();
    wall->setPosition(100, 300);
    world->addChild(wall);
    walls->add(wall);
    Weapon* walled = bombAt(180, 300);
    // The first 80 units bring the bomb from 180 to the wall's x of 100 on frame 12, which is why
    // frame 11 still finds it whole.
    walled->hitted(1);
    runFrames(11);
    EXPECT_FALSE(walled->getBlowing());
    runFrames(1);
    EXPECT_TRUE(walled->getBlowing());

    Weapon* edge = bombAt(560, 500);
    edge->hitted(-1); // to 640: beyond the field
    runFrames(12);
    EXPECT_TRUE(edge->getBlowing());
}

TEST_F(WeaponTest, KnockedBombExplodesWhenItStopsNextToAnotherBomb) {
    Weapon* other = bombAt(430, 700);
    Weapon* knocked = bombAt(240, 700);
    knocked->hitted(-1); // ends at 400, 30 from the other
    // The knock is over within 31 frames, but the boom it sets off has not yet run its 15 frames,
    // so other is still whole.
    runFrames(31);
    EXPECT_TRUE(knocked->getBlowing());
    EXPECT_FALSE(other->getBlowing()) << "the other goes only when the blast reaches it";
}

// Two random draws, column first, and the place they lead to. The rows fit column = floor(4 *
// draw) with x = 80 + 160 * column, and rows = 2 + floor(3 * draw). So 0.49 gives column 1 and x
// 240, while 0.34 gives 3 rows and 0.33 still gives 2.
struct ReviveCase {
    float column;
    float rowsDraw;
    float x;
    int rows;
};

TEST_F(WeaponTest, RevivableBombReappearsOnAColumnCentreTwoToFourRowsFromTheTop) {
    const ReviveCase cases[] = {
        {0.0f, 0.0f, 80, 2},   {0.24f, 0.34f, 80, 3}, {0.25f, 0.33f, 240, 2}, {0.49f, 0.99f, 240, 4},
        {0.5f, 0.67f, 400, 4}, {0.75f, 0.5f, 560, 3}, {0.99f, 0.1f, 560, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "draws " << c.column << ", " << c.rowsDraw);
        Weapon* bomb = bombAt(240, 400);
        bomb->setRevivalable(true);
        host.draws = {c.column, c.rowsDraw};
        bomb->blowUpAndRevive(-300);
        // The argument of -300 is subtracted, so the point lies 300 higher than it would with 0.
        const float y = host.screenHeight() - float(c.rows) * 80 + 300 + bomb->getHeight() / 2;
        EXPECT_EQ(bomb->getRevivePoint(), eng::Vec2(c.x, y));
        // No frame has run, so the boom has not ended and the bomb must be taken out by hand
        // before the next row. The revive point is already set when blowUpAndRevive() returns.
        weapons->remove(bomb);
        bomb->removeFromParent();
    }
}

TEST_F(WeaponTest, RevivableBombHidesForFiveSecondsAndComesBackWithALongerFuse) {
    Stair* cloud = stairAt(1, 400, STAIR_NORMAL);
    cloud->setUnDefeat(true); // undefeatable clouds are not spared by a reviving blast
    Weapon* bomb = bombAt(240, 400);
    bomb->setRevivalable(true);
    bomb->land();
    // A draw of 0.6 picks column 2, as floor(2.4) = 2, hence the x of 400 below. It must be in
    // place before the fuse runs out.
    host.draws = {0.6f, 0.0f};
    runFrames(300);
    EXPECT_TRUE(bomb->getBlowing());
    runFrames(15);
    EXPECT_FALSE(bomb->getBlowing());
    EXPECT_TRUE(bomb->getHide());
    EXPECT_EQ(cloud->getState(), STAIR_EMPTY);
    // Unlike a plain bomb, a reviving one stays in the list while hidden, already moved to its
    // revive point.
    EXPECT_TRUE(weapons->contains(bomb));
    EXPECT_EQ(bomb->getPosition(), bomb->getRevivePoint());
    EXPECT_FLOAT_EQ(bomb->getPositionX(), 400);
    EXPECT_EQ(pictureOf(bomb->getPicture()), "material/bomb1.png");
    EXPECT_EQ(bomb->getOpacity(), 0);

    // The bomb is hidden for 312 frames, 5 s and a further 0.2 s. The last of them shows it again
    // and sets the count to 18 instead of 5.
    runFrames(300 + 11);
    EXPECT_TRUE(bomb->getHide());
    runFrames(1);
    EXPECT_FALSE(bomb->getHide());
    EXPECT_FALSE(bomb->getHitting());
    EXPECT_EQ(bomb->getBlowUpCountDown(), 18);
    EXPECT_EQ(bomb->getOpacity(), 255);
    EXPECT_EQ(bomb->getPicture()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(bomb->getPicture()->getScale(), 1);
}

TEST_F(WeaponTest, RevivingBlastEndsTheGameForPlayerOneAndTellsAboutOtherBirds) {
    eng::Node* rival = eng::Node::create();
    rival->setPosition(250, 400);
    world->addChild(rival);
    targets->add(rival);
    // The bid tells the birds apart: bird 2 is reported through npc_blowup, while the default
    // record ends the game.
    host.birds[rival].bid = 2;
    Weapon* bomb = bombAt(240, 400);
    bomb->setRevivalable(true);
    bomb->blowUpAndRevive(0);
    runFrames(15);
    EXPECT_EQ(npcBlown, std::vector<eng::Ref*>{rival});
    EXPECT_EQ(gameOvers, 0);
    EXPECT_TRUE(bomb->getHide());

    player->setPosition(240, 600);
    Weapon* second = bombAt(240, 600);
    second->setRevivalable(true);
    second->blowUpAndRevive(0);
    runFrames(15);
    EXPECT_EQ(gameOvers, 1);
    // Ending the game overrules the revival: the bomb is removed instead of hidden.
    EXPECT_FALSE(weapons->contains(second));
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(WeaponTest, RemovedBombIsForgottenByItsStairs) {
    Stair* a = stairAt(0, 100, STAIR_NORMAL);
    Stair* b = stairAt(1, 100, STAIR_NORMAL);
    Weapon* bomb = bombAt(80, 110);
    a->setWWeapon(bomb);
    b->setWWeapon(bomb);
    // No user object is set here, so remove() has to clear both stairs without its help.
    bomb->remove();
    EXPECT_EQ(a->getWWeapon(), nullptr);
    EXPECT_EQ(b->getWWeapon(), nullptr);
    EXPECT_FALSE(weapons->contains(bomb));
    EXPECT_EQ(bomb->getParent(), nullptr);
}

TEST_F(WeaponTest, FallingBombSpeedsUpAndOtherPropsSitHigher) {
    Weapon* bomb = bombAt(100, 500);
    bomb->drop();
    bomb->drop();
    // The fall grows by 0.5 per call: 10, then 10.5, which leaves the bomb at 479.5.
    EXPECT_FLOAT_EQ(bomb->getPositionY(), 500 - 10 - 10.5f);
    bomb->saveLand();
    EXPECT_FALSE(bomb->getDroping());
    EXPECT_FALSE(bomb->getActived()) << "resting is not landing";

    bomb->initBomb("material/banana.png");
    EXPECT_EQ(pictureOf(bomb->getPicture()), "material/banana.png");
    EXPECT_FLOAT_EQ(bomb->getPicture()->getPositionY(), bomb->getHeight() * 1.1f);
}

// ---- Bullet ----

class BulletTest : public ActorTest {};

TEST_F(BulletTest, FliesStraightAndLeavesAMarkOnItsFirstFrameAndEveryTenth) {
    Bullet* bullet = Bullet::create();
    bullet->setPosition(100, 100);
    world->addChild(bullet);
    // The velocity is per tick: 25 ticks of (2, -3) lead from (100, 100) to (150, 25).
    bullet->fire({2, -3});
    bullet->setTraceEffectName("smoke");
    std::vector<int> marksAt;
    for (int t = 1; t <= 25; ++t) {
        const int before = host.effectCount("smoke");
        bullet->tick();
        if (host.effectCount("smoke") > before) {
            marksAt.push_back(t);
            EXPECT_EQ(host.lastEffect("smoke")->node->getParent(), world);
            // The position is compared after the tick, so the mark is placed after the move. As a
            // child of world it stays behind while the bullet flies on.
            EXPECT_EQ(host.lastEffect("smoke")->node->getPosition(), bullet->getPosition());
            EXPECT_EQ(host.lastEffect("smoke")->play, Play::Once);
        }
    }
    EXPECT_EQ(marksAt, (std::vector<int>{1, 11, 21}));
    EXPECT_EQ(bullet->getPosition(), eng::Vec2(150, 25));
}

TEST_F(BulletTest, NoTrailWithoutANameOrWhileHidden) {
    Bullet* bullet = Bullet::create();
    world->addChild(bullet);
    bullet->fire({1, 0});
    for (int t = 0; t < 30; ++t) {
        bullet->tick();
    }
    bullet->setTraceEffectName("smoke");
    bullet->setVisible(false);
    for (int t = 0; t < 30; ++t) {
        bullet->tick();
    }
    EXPECT_EQ(host.effectCount("smoke"), 0);
    // Both loops moved the bullet by 30: a missing name or a hidden bullet stops the trail, not
    // the flight.
    EXPECT_FLOAT_EQ(bullet->getPositionX(), 60);
    EXPECT_EQ(bullet->getWidth(), bullet->getContentSize().width);
}

} // namespace
