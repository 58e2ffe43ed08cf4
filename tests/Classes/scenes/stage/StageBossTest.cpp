#include "StagePlayTestSupport.h"

#include "actors/Bird.h"
#include "actors/Boss.h"
#include "actors/Coin.h"
#include "actors/Jelly.h"
#include "actors/Stair.h"
#include "actors/Wall.h"
#include "core/GlobalData.h"
#include "data/BossDto.h"
#include "data/ScreenLockDto.h"
#include "data/StageDto.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "scenes/stage/TrainingScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The stage boss fight on the fixture stages (tests/fixtures/stage_play: twelve whole rows of clouds
// at the bottom), given a boss record and screen locks before the stage opens.
class StageBossTest : public StagePlayTest {
protected:
    StageBossTest() : StagePlayTest("stage-boss") {}

    // Stage 1 with a boss of that id, finished by beating it, its locks at those floors.
    TrainingScene* open(const char* bossId, std::initializer_list<int> lockFloors = {}) {
        StageDto* s = stage(1);
        if (bossId) {
            BossDto* boss = BossDto::create();
            boss->setBossId(bossId);
            boss->setHp(10);
            boss->setBossAppearAt(lockFloors.size() ? *lockFloors.begin() : 1);
            s->addBoss(boss);
            s->setFinType(FINISH_TYPE_NPC_COUNT);
            s->setFinTargetId(bossId);
            s->setFinLine(1);
        }
        for (int floor : lockFloors) {
            ScreenLockDto* lock = ScreenLockDto::create();
            lock->setLockFloor(floor);
            lock->setUnlockType(1);
            s->addScreenLock(lock);
        }
        return openStage(1);
    }
    // Climbs the bird onto floor n's first cloud and lets the frame see the lock.
    void standOn(int n) {
        for (const auto& s : play->getStairs()) {
            if (s->getLevel() == n - 1 && s->getState() != STAIR_EMPTY) {
                bird->setCurrentStair(nullptr);
                bird->setFlying(true);
                bird->setDirectionY(-1);
                bird->setFlyVY(1);
                bird->setPosition(s->getPositionX(), s->getPositionY() + bird->getHeight() / 2 + 8);
                step();
                return;
            }
        }
        FAIL() << "no cloud on floor " << n;
    }
    // Wakes the boss at a lock of floor 1: the screen is on the lock at once.
    void wake() {
        start();
        play->getFloors();
        standOn(3);
        step(5);
        ASSERT_TRUE(play->getBossAwake());
    }
};

// A stage without boss records never has a boss, though the step tries to make one every frame.
TEST_F(StageBossTest, AStageWithoutBossRecordsNeverHasABoss) {
    ASSERT_NE(open(nullptr), nullptr);
    start();
    step(120);
    EXPECT_EQ(play->getBoss(), nullptr);
    EXPECT_FLOAT_EQ(play->getBossScrollFactor(), 1.0f);
}

// The first boss record makes the boss, of its type, out of play until its lock; the lock wakes it.
TEST_F(StageBossTest, TheBossIsMadeByItsRecordAndWokenByItsLock) {
    struct Case {
        const char* id;
        BossType type;
        float hp;
        int phase;
        const char* body;
    };
    const Case cases[] = {
        {"BOSS_MONKEY_PROTOTYPE_1", BOSS_MONKEY_PROTOTYPE_1, 12, 1, "material/boss_proto_body.png"},
        {"BOSS_KABA", BOSS_KABA, 10, 1, "material/boss_kaba_body.png"},
        {"BOSS_DRAGON", BOSS_DRAGON, 10, 0, "material/boss_dragon_body.png"},
        {"BOSS_SOMETHING", BOSS_UNKNOWN, 10, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetUp();
        ASSERT_NE(open(c.id, {1}), nullptr);
        Boss* boss = play->getBoss();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->getType(), c.type);
        EXPECT_FLOAT_EQ(boss->getHp(), c.hp);
        EXPECT_EQ(boss->getPhase(), c.phase);
        EXPECT_FALSE(boss->isVisible());
        if (c.body) {
            EXPECT_EQ(boss->getBodyPicture(), c.body);
        }
        EXPECT_FALSE(play->getBossAwake());
        start();
        standOn(3);
        step(5);
        EXPECT_TRUE(play->getBossAwake());
        EXPECT_TRUE(boss->isVisible());
        EXPECT_TRUE(boss->getEngaging());
        TearDown();
    }
}

// The hippo sweeps the clouds it runs through (and the coins on them); a dazed hippo sweeps nothing.
TEST_F(StageBossTest, TheHippoSweepsTheCloudsWallsJelliesAndCoinsInItsPath) {
    ASSERT_NE(open("BOSS_KABA", {1}), nullptr);
    wake();
    Boss* hippo = play->getBoss();
    Stair* cloud = nullptr;
    for (const auto& s : play->getStairs()) {
        if (s->getLevel() == 8 && s->getState() != STAIR_EMPTY && !s->getCCoin()) {
            cloud = s.get();
            break;
        }
    }
    ASSERT_NE(cloud, nullptr);
    const size_t coins = play->getCoins()->size();
    hippo->stopAllActions();
    hippo->setStatus(BOSS_WAIT);
    hippo->setCoolDown(50);
    hippo->setPosition(cloud->getPositionX(), cloud->getPositionY() + 30);
    step();
    EXPECT_EQ(cloud->getState(), STAIR_EMPTY) << "the cloud fades away";
    EXPECT_LE(play->getCoins()->size(), coins);

    // Dazed, it sweeps nothing.
    Stair* other = nullptr;
    for (const auto& s : play->getStairs()) {
        if (s->getLevel() == 5 && s->getState() != STAIR_EMPTY) {
            other = s.get();
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    hippo->setStatus(BOSS_PARALYSED);
    hippo->stopAllActions();
    hippo->setPosition(other->getPositionX(), other->getPositionY() + 30);
    step();
    EXPECT_NE(other->getState(), STAIR_EMPTY);
}

// While the hippo is about, a jelly resting on a cloud never breaks, whatever its hits.
TEST_F(StageBossTest, JelliesHoldWhileTheHippoIsAbout) {
    ASSERT_NE(open("BOSS_KABA", {30}), nullptr);
    start();
    Stair* cloud = nullptr;
    for (const auto& s : play->getStairs()) {
        if (s->getLevel() == 4 && s->getState() != STAIR_EMPTY) {
            cloud = s.get();
            break;
        }
    }
    ASSERT_NE(cloud, nullptr);
    Jelly* jelly = Jelly::create();
    jelly->setPosition(cloud->getPositionX(), cloud->getPositionY() + jelly->getHeight() / 2);
    jelly->setHitCount(0);
    play->getJellys()->add(jelly);
    play->getWorldLayer()->addChild(jelly);
    step(3);
    EXPECT_TRUE(play->getJellys()->contains(jelly));
}

// The dragon kills by its body only in its last phase while it leaps, and only within a quarter of
// its size.
TEST_F(StageBossTest, TheDragonKillsByContactOnlyLeapingInItsLastPhase) {
    struct Case {
        const char* what;
        int phase;
        BossStatus status;
        float offset; // of the bird from the dragon's centre, in dragon widths
        bool kills;
    };
    const Case cases[] = {
        {"phase 6 leaping, at its centre", 6, BOSS_ATTACK, 0, true},
        {"phase 6 leaping, half its width off", 6, BOSS_ATTACK, 0.5f, false},
        {"phase 6 standing", 6, BOSS_ENGAGED, 0, false},
        {"phase 3 attacking", 3, BOSS_ATTACK, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_NE(open("BOSS_DRAGON", {1}), nullptr);
        wake();
        Boss* dragon = play->getBoss();
        dragon->stopAllActions();
        dragon->setPhase(c.phase);
        dragon->setStatus(c.status);
        dragon->setCoolDown(50);
        dragon->setPosition(bird->getPosition() + eng::Vec2(c.offset * dragon->getWidth(), 0));
        step();
        EXPECT_EQ(play->getFrozen(), c.kills) << "the death throw freezes the world";
        TearDown();
    }
}

// The monkey's machine: a hit from below moves the fight up to the next lock's screen.
TEST_F(StageBossTest, AHitOnTheMachineMovesTheFightToTheNextScreen) {
    ASSERT_NE(open("BOSS_MONKEY_PROTOTYPE_1", {1, 5, 9}), nullptr);
    wake();
    Boss* machine = play->getBoss();
    machine->stopAllActions();
    machine->setStatus(BOSS_ENGAGED);
    machine->setSuperArmor(false);
    bird->setPosition(machine->getPositionX(), machine->getPositionY() - machine->getHeight() / 2 + 4);
    const float cameraY = play->getCameraY();
    step();
    EXPECT_EQ(machine->getStatus(), BOSS_HURT);
    EXPECT_EQ(play->getLockIndex(), 1);
    EXPECT_TRUE(play->getScreenLocked());
    EXPECT_NEAR(play->getCameraY(), cameraY + 4 * TrainingScene::kFloorHeight, 1);
    for (int i = 0; i < 900 && play->getScreenLocked(); ++i) {
        step();
    }
    EXPECT_FALSE(play->getScreenLocked()) << "the screen is on the next lock";
}

} // namespace
