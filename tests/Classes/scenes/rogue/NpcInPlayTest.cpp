/*
 * Checks the fixed pool of non-player birds through a whole life: parked at creation, put into
 * play by a pattern, a floor text or a direct request, then sent back when they fall out, are
 * beaten or the screen lock opens. Beaten or released monsters hand over to a friend bird while
 * one is free, and birds that leave the run are recorded in the cast list. Automatic drops stay
 * off, so the tests decide when monsters appear.
 */
#include "RogueSceneFixture.h"

#include "actors/BirdAgent.h"
#include "data/CastDto.h"
#include "data/MonsterDto.h"
#include "data/PattenDto.h"
#include "data/XMLLoader.h"
#include "play/NpcPool.h"

#include <algorithm>

namespace {

class NpcInPlayTest : public RogueSceneTest {
protected:
    void SetUp() override {
        RogueSceneTest::SetUp();
        XMLLoader::shareXMLLoader()->loadMonsterData();
        // Monsters come when this test says so.
        game->setMonsterDrops(false);
    }

    NpcPool& pool() { return game->npcPool(); }

    // Walks the monster and clone slots in order; the friends are kept apart and counted by
    // activeFriends().
    std::vector<Bird*> active() {
        std::vector<Bird*> out;
        for (size_t s = 0; s < pool().size(); ++s) {
            if (pool().isActive(s)) {
                out.push_back(pool().bird(s));
            }
        }
        return out;
    }
    int activeFriends() {
        int n = 0;
        for (size_t i = 0; i < pool().friendCount(); ++i) {
            n += pool().friendBird(i)->getNpcActived() ? 1 : 0;
        }
        return n;
    }
    // Parked birds count too, so a bird created beside the pool would show up here.
    int birdsInWorld() const {
        const auto& children = game->getWorldLayer()->getChildren();
        return int(std::count_if(children.begin(), children.end(),
                                 [](const eng::Node* n) { return dynamic_cast<const Bird*>(n) != nullptr; }));
    }
    // Drops monsters as the generator does, within the limit of a pattern.
    void drop(int count, int limit = -1) {
        // Dropping is switched on just for this call, so frames stepped later bring no monsters of
        // their own. The pattern is kept between calls, so the number of monsters dropped into it
        // runs on; a count of 0 merely installs the pattern and its limit. The height is 600 above
        // the bottom of the screen.
        game->setMonsterDrops(true);
        if (!pattern_) {
            pattern_ = PattenDto::create();
            game->setPendingPattern(pattern_.get());
        }
        pattern_->setDropNpc(limit);
        game->trick_npc(-game->getScrollOffset() + 600, count);
        game->setMonsterDrops(false);
    }

    // Setting it to null makes the next drop() begin a new pattern, and with it a new drop count.
    eng::RefPtr<PattenDto> pattern_;
};

// One expected pool slot. The two slots of a pair, such as 0 and 1 or 2 and 5, swap bid with
// alterBid and attack with attackR.
struct SlotCase {
    size_t slot;
    int bid;
    int alterBid; // 0: one uniform
    int attack;
    int attackR;
    int agent;
    bool immune;
};

TEST_F(NpcInPlayTest, ThePoolIsMadeOnceFromTheMonsterTable) {
    const SlotCase cases[] = {
        {0, 100300, 100301, 1, 0, 0, false}, {1, 100301, 100300, 0, 1, 0, false},
        {2, 100302, 100305, 0, 1, 1, false}, {3, 100303, 100306, 0, 1, 3, false},
        {4, 100304, 100307, 0, 1, 2, false}, {5, 100305, 100302, 1, 0, 1, false},
        {6, 100306, 100303, 1, 0, 3, false}, {7, 100307, 100304, 1, 0, 2, false},
        {18, 100308, 0, 0, 0, 4, true},      {25, 100305, 100302, 1, 0, 1, false},
        {29, 100309, 0, 0, 0, 5, true},      {30, 109999, 0, 0, 0, 0, false},
        {35, 109999, 0, 0, 0, 0, false},
    };
    ASSERT_EQ(pool().size(), size_t(GameScene::kNpcSlots));
    ASSERT_EQ(pool().friendCount(), size_t(GameScene::kFriendSlots));
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.slot);
        const Bird* b = pool().bird(c.slot);
        EXPECT_EQ(b->getBid(), c.bid);
        EXPECT_EQ(b->getAlterAnimation() != nullptr, c.alterBid != 0);
        EXPECT_EQ(b->getAttack(), c.attack);
        EXPECT_EQ(b->getAttackR(), c.attackR);
        ASSERT_NE(pool().agent(c.slot), nullptr);
        EXPECT_EQ(pool().agent(c.slot)->getKind(), c.agent);
        EXPECT_EQ(b->getImmuneSkill(), c.immune);
        EXPECT_EQ(b->getMonster(), c.slot < 30);
        EXPECT_FLOAT_EQ(b->getScale(), c.slot < 30 ? 1.0f : 0.75f);
        EXPECT_FALSE(b->getCanDoubleJump());
        EXPECT_FALSE(b->getCanFly());
        EXPECT_FALSE(b->getNpcActived());
        EXPECT_EQ(b->getPosition(), eng::Vec2(NpcPool::kParkX, NpcPool::kParkY));
    }
    // Six friends wear the five friend looks, one of them twice.
    std::vector<int> looks;
    for (size_t i = 0; i < pool().friendCount(); ++i) {
        looks.push_back(pool().friendBird(i)->getBid());
    }
    for (int look : {100049, 100050, 100051, 100052, 100055}) {
        EXPECT_GE(std::count(looks.begin(), looks.end(), look), 1) << look;
    }
    EXPECT_EQ(game->getNpcBy(4), pool().bird(8)) << "the first spawner";
    // The spawner exists but is parked, so it does not count as present; the next test sees this
    // turn true.
    EXPECT_FALSE(game->hasBirdAgent4());
}

TEST_F(NpcInPlayTest, ThePoolNeverGrows) {
    const int birds = birdsInWorld();
    drop(50);
    EXPECT_EQ(active().size(), 24u) << "every free monster but the spawners and turrets";
    // Ten requests meet the six birds that are left, so the last four must leave the count at 30.
    for (int i = 0; i < 10; ++i) {
        game->addNPC({320, 600}, 3);
    }
    EXPECT_EQ(active().size(), 30u) << "the spawners and turrets, then nothing";
    EXPECT_TRUE(game->hasBirdAgent4());
    MonsterDto* monster = GlobalData::shareGlobalData()->getMonsterById("1");
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(game->set_npc(monster, 320, 600), nullptr) << "lack of resource";
    game->releaseScreenLock();
    // Six of the thirty become friends; with every friend in the air, the others are remembered
    // as they are.
    EXPECT_EQ(activeFriends(), 6);
    EXPECT_EQ(game->getCastList().size(), 24u);
    // The released birds are free again, so this drop reuses them and the world holds as many
    // birds as at the start.
    drop(50);
    EXPECT_EQ(birdsInWorld(), birds);
    EXPECT_EQ(pool().size(), size_t(GameScene::kNpcSlots));
}

// The expected number is the smaller of asked and limit - already, and a limit of -1 sets no cap.
// Limit 2 with 1 already dropped and 2 asked gives 1.
struct LimitCase {
    int limit;
    int already;
    int asked;
    int dropped;
};

TEST_F(NpcInPlayTest, APatternsDropLimitCapsTheMonstersDroppedIntoIt) {
    const LimitCase cases[] = {{-1, 0, 3, 3}, {2, 0, 3, 2}, {2, 2, 1, 0}, {2, 1, 2, 1}, {0, 0, 1, 0}};
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", " << c.already << " dropped");
        // Returns the birds of the previous case to the pool, so that the limit and not a lack of
        // free birds decides the result.
        game->releaseScreenLock();
        pattern_ = nullptr;
        if (c.already > 0) {
            drop(c.already, c.limit);
        } else {
            drop(0, c.limit);
        }
        const size_t before = active().size();
        drop(c.asked, c.limit);
        EXPECT_EQ(active().size() - before, size_t(c.dropped));
        EXPECT_EQ(game->getNpcDropCount(), c.already + c.dropped);
    }
}

TEST_F(NpcInPlayTest, ADroppedMonsterFallsInFromAboveWithItsOwnHitPoints) {
    drop(2);
    ASSERT_EQ(active().size(), 2u);
    for (Bird* b : active()) {
        EXPECT_GE(b->getPositionX(), 60);
        EXPECT_LE(b->getPositionX(), 580);
        EXPECT_TRUE(b->getFlying());
        EXPECT_FLOAT_EQ(b->getDirectionY(), -1);
        EXPECT_GE(b->getMaxHp(), 1);
        EXPECT_LE(b->getMaxHp(), 5);
        EXPECT_EQ(b->getHp(), b->getMaxHp());
        EXPECT_TRUE(b->getSwitcher());
        // The start level is the nearest row of 80: a height of 980 gives 12.25 and so level 12.
        EXPECT_EQ(b->getStartLevel(), int(std::lround(b->getPositionY() / 80)));
    }
    EXPECT_NE(std::find(game->getOfferedInstructions().begin(), game->getOfferedInstructions().end(),
                        "info_monster_1"),
              game->getOfferedInstructions().end());
}

TEST_F(NpcInPlayTest, AMonsterOfAFloorStandsOnItsStairByItsBody) {
    // Monster "3" of the catalogue: body 2 (the bird of kind 2, a stander), 2 hit points.
    std::vector<Stair*> row = layRow(4, "00-0n0n0n0z0003000");
    const std::vector<Bird*> placed = active();
    ASSERT_EQ(placed.size(), 1u);
    Bird* b = placed[0];
    EXPECT_EQ(b->getBid(), 100302);
    EXPECT_EQ(b->getMaxHp(), 2);
    EXPECT_FLOAT_EQ(b->getScale(), 0.7f);
    EXPECT_FALSE(b->getSwitcher()) << "a lower-case z keeps its uniform";
    EXPECT_FLOAT_EQ(b->getPositionX(), row[0]->getPositionX());
    playIntro();
    for (int i = 0; i < 5; ++i) {
        game->tick_npcbird(b);
    }
    EXPECT_EQ(b->getCurrentStair(), row[0]) << "it stands on its stair";

    // Three birds have body 2's kind; a fourth finds none free.
    MonsterDto* monster = GlobalData::shareGlobalData()->getMonsterById("3");
    // The bird on the floor is already one of the three, so two more calls succeed and the third
    // returns null.
    EXPECT_NE(game->set_npc(monster, 100, 900), nullptr);
    EXPECT_NE(game->set_npc(monster, 200, 900), nullptr);
    EXPECT_EQ(game->set_npc(monster, 300, 900), nullptr);
}

TEST_F(NpcInPlayTest, AScreenLockThatOpensSendsEveryNonPlayerBirdAway) {
    drop(3);
    Bird* clone = pool().bird(30);
    // The list from active() covers slot 30 as well, so the clone's 2 hit points go into the
    // expected coins: with monsters of 1, 3 and 4 the gain would be 10.
    pool().place(clone, {320, 900}, 1);
    clone->setMaxHp(2, true);
    int worth = 0;
    for (Bird* b : active()) {
        worth += b->getMaxHp();
    }
    const int coins = game->getCoinCount();

    game->releaseScreenLock();
    EXPECT_TRUE(active().empty());
    EXPECT_EQ(activeFriends(), 3) << "each monster, not the clone";
    EXPECT_EQ(game->getCoinCount(), coins + worth);
    // A monster that turns into a friend is not remembered yet; the clone gets no friend and goes
    // straight into the cast.
    ASSERT_EQ(game->getCastList().size(), 1u);
    EXPECT_EQ(game->getCastList()[0]->getBirdId(), 109999);
}

TEST_F(NpcInPlayTest, BirdsThatLeaveTheRunAreRememberedInTheCast) {
    playIntro();
    drop(1);
    Bird* m = active().at(0);
    // Puts it 81 below the bottom of the screen, where the tick takes it out of the run. With a
    // scroll offset of 0 the floor it leaves on is -81 / 80, rounded to -1.
    m->setPosition(300, -game->getScrollOffset() - 81);
    game->tick_npcbird(m);
    EXPECT_FALSE(m->getNpcActived());
    ASSERT_EQ(game->getCastList().size(), 1u);
    const CastDto* fell = game->getCastList()[0].get();
    EXPECT_EQ(fell->getBirdId(), m->getBid());
    EXPECT_EQ(fell->getShellId(), 0);
    EXPECT_EQ(fell->getInFloor(), m->getStartLevel());
    EXPECT_EQ(fell->getOutFloor(), int(std::lround((-game->getScrollOffset() - 81) / 80)));
    EXPECT_EQ(fell->getLeftHp(), m->getMaxHp());

    // One beaten by the player becomes a friend that flies off through the stairs and out.
    drop(1);
    m = active().at(0);
    const int monsterId = m->getBid();
    m->setMaxHp(1, true);
    m->setAttack(0);
    m->setPosition(bird->getPositionX() + 40, bird->getPositionY());
    m->setDirectionX(bird->getDirectionX());
    game->checkBirdHitBird(bird, m);
    EXPECT_FALSE(m->getNpcActived());
    EXPECT_EQ(bird->getKillNpc(), 1);
    ASSERT_EQ(activeFriends(), 1);
    Bird* f = nullptr;
    for (size_t i = 0; i < pool().friendCount(); ++i) {
        f = pool().friendBird(i)->getNpcActived() ? pool().friendBird(i) : f;
    }
    EXPECT_EQ(f->getShellId(), monsterId);
    const float from = f->getPositionY();
    float top = from;
    // The frame cap ends the loop if the friend never leaves, so the check after it fails instead
    // of the test hanging.
    for (int i = 0; i < 600 && f->getNpcActived(); ++i) {
        game->tick_friendbird(f);
        top = std::max(top, f->getPositionY());
        EXPECT_EQ(f->getCurrentStair(), nullptr);
    }
    EXPECT_GT(top, from + 50) << "it is launched up first";
    EXPECT_FALSE(f->getNpcActived()) << "then falls off the screen";
    // The beaten monster and its friend make one entry between them, with the friend's look as the
    // bird and the monster as the shell.
    ASSERT_EQ(game->getCastList().size(), 2u);
    EXPECT_EQ(game->getCastList()[1]->getShellId(), monsterId);
    EXPECT_EQ(game->getCastList()[1]->getBirdId(), f->getBid());
}

} // namespace
