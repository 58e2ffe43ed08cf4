/*
 * Checks what comes of two birds meeting: who turns, who loses hit points, what is paid, and who
 * leaves play. The birds come from a small pool; a test puts them at one height, calls meet on the
 * strike and reads the birds back. What the strike reports goes to a listener that counts it and
 * brings a friend into play or remembers a clone. The actor host can have its random draws written
 * in advance, so a split happens when the test wants one. Player skills and the strike's rules are
 * varied on top.
 */
#include "PlayWorldTestSupport.h"

#include "actors/ActorSceneHost.h"
#include "actors/BirdAgent.h"
#include "data/CastDto.h"
#include "play/BirdStrike.h"
#include "play/NpcPool.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// The real host, with its draws pinned and the effects it makes written down.
class PinnedHost : public ActorSceneHost {
public:
    // Handed out front first, one for each call of random; 0.5 follows once they are used up.
    std::deque<float> draws;
    std::vector<std::string> effects;
    float random() override {
        if (draws.empty()) {
            return 0.5f;
        }
        float r = draws.front();
        draws.pop_front();
        return r;
    }
    // The name is noted and the real host still makes the effect, so the strike gets the node it
    // would get in play.
    eng::Node* createEffect(const std::string& name, EffectPlay play) override {
        effects.push_back(name);
        return ActorSceneHost::createEffect(name, play);
    }
    bool made(const std::string& name) const {
        return std::find(effects.begin(), effects.end(), name) != effects.end();
    }
};

// What the mode heard: rogue play's friends are made here, as its listener does.
class Mode : public BirdStrike::Listener {
public:
    explicit Mode(NpcPool& pool) : pool_(pool) {}
    void coinsEarned(int n, eng::Vec2, float) override { coins += n; }
    // A clone goes to the pool's cast list. For another bird the friend of slot 0 takes its place
    // and direction and its id as a shell, but just while that friend is out of play, so a second
    // monster beaten in the meantime makes no new one.
    void npcBeaten(Bird* npc) override {
        ++beaten;
        if (npc->getBid() == BirdStrike::kCloneId) {
            pool_.remember(npc, 80);
        } else if (Bird* f = pool_.friendBird(0); f && !f->getNpcActived()) {
            pool_.place(f, npc->getPosition(), npc->getDirectionX());
            f->setShellId(npc->getBid());
        }
    }
    void heartDropped(eng::Vec2) override { ++hearts; }
    void playerHpChanged(Bird*) override { ++hpChanges; }
    int coins = 0;
    int beaten = 0;
    int hearts = 0;
    int hpChanges = 0;

private:
    NpcPool& pool_;
};

// The pool wants a scene for new birds and bullets; this one drops them, so that a spawner or an
// armed bird adds nothing to a meeting.
class NoScene : public BirdSceneHost {
public:
    void addNPC(eng::Vec2, int) override {}
    void addBullet(Bullet*) override {}
};

// Slots of a small pool: a calm monster (it switches to an armed uniform), an armed one, a spawner
// (immune to the player's skills), two clones; one friend.
constexpr size_t kCalm = 0, kArmed = 1, kSpawner = 2, kClone = 3, kClone2 = 4;

class BirdStrikeTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        // In place before the pool makes its birds, so what they ask of the host comes here. It is
        // a member of the fixture, so TearDown has to uninstall it before it is destroyed.
        ActorSceneHost::install(&host);
        NpcPool::SlotDef calm{NpcPool::Kind::Monster, 100301, 100300, 0, 1, 0, 1};
        NpcPool::SlotDef armed{NpcPool::Kind::Monster, 100305, 100302, 1, 0, 1, 1};
        NpcPool::SlotDef spawner{NpcPool::Kind::Monster, 100308, 0, 0, 0, 4, 1};
        NpcPool::SlotDef clone{NpcPool::Kind::Clone, BirdStrike::kCloneId, 0, 0, 0, 0, 0.75f};
        NpcPool::SlotDef friendBird{NpcPool::Kind::Friend, 100049, 0, 0, 0, -1, 1};
        // The order is that of kCalm to kClone2: the constants are indexes into this list.
        pool.build({calm, armed, spawner, clone, clone}, {friendBird}, world, &noScene);
        strike.setLayer(world);
        player = addBird();
        player->setMaxHp(3, true);
        player->setAttack(1);
        player->setPosition(200, kY);
        strike.setPlayer(player);
    }
    void TearDown() override {
        ActorSceneHost::install(nullptr);
        PlayWorldTest::TearDown();
    }

    // A bird of the pool in play at a point, running one way, with full hit points.
    Bird* bring(size_t slot, float x, float direction, int hp = 3) {
        // Activate comes first, so that the direction, hit points and footing set here replace
        // what the slot starts with.
        pool.activate(slot, {x, kY});
        Bird* b = pool.bird(slot);
        b->setDirectionX(direction);
        b->setMaxHp(hp, true);
        b->setFlying(false);
        return b;
    }

    static constexpr float kY = 300;
    PinnedHost host;
    NoScene noScene;
    // Declared ahead of mode and strike because both are built from it, and members are made in
    // the order they are declared.
    NpcPool pool;
    Mode mode{pool};
    BirdStrike strike{pool, BirdStrike::Rules{}, &mode};
    Bird* player = nullptr;
};

// One meeting: who stands where and runs which way, what either can do, and what comes of it.
struct Meeting {
    const char* name;
    int first; // -1 the player, else a slot
    size_t second;
    float dx; // the second bird's place from the first
    float firstDir, secondDir;
    // Runs once both birds stand in place, so it can overrule the hit points bring gave them.
    std::function<void(Bird* a, Bird* b)> setup;
    bool firstTurns, secondTurns;
    int secondHp; // -1: beaten and out of play
    int playerHp;
    bool friendMade;
};

TEST_F(BirdStrikeTest, BirdsMeetingBirdsByKindDirectionAndAbility) {
    auto none = [](Bird*, Bird*) {};
    // Without a skill, the bird that runs at the other turns, and when that is the player it also
    // strikes for 1: 3 points become 2. An armed bird then takes 1 from the player, or 2 from a
    // vampire, unless the player avoids it or still blinks. A player caught from behind neither
    // strikes nor is harmed.
    const Meeting cases[] = {
        {"the player catches a calm monster up", -1, kCalm, 40, 1, 1, none, true, false, 2, 3, false},
        {"the player meets a calm monster head-on", -1, kCalm, 40, 1, -1, none, true, true, 2, 3, false},
        {"a calm monster catches the player up", -1, kCalm, -40, 1, 1, none, false, true, 3, 3, false},
        {"the two run apart", -1, kCalm, 40, -1, 1, none, false, false, 3, 3, false},
        {"the player runs into an armed monster", -1, kArmed, 40, 1, -1, none, true, true, 2, 2, false},
        {"an armed monster catches the player up: no strike, no harm", -1, kArmed, -40, 1, 1, none, false,
         true, 3, 3, false},
        {"the player avoids monster damage", -1, kArmed, 40, 1, 1,
         [](Bird* a, Bird*) { a->setAvoidNpcDamage(true); }, true, false, 2, 3, false},
        {"the player blinks from an earlier hit", -1, kArmed, 40, 1, 1, [](Bird* a, Bird*) { a->damaged(); },
         true, false, 2, 3, false},
        {"a vampire loses two", -1, kArmed, 40, 1, 1, [](Bird* a, Bird*) { a->setVampire(true); }, true,
         false, 2, 1, false},
        {"a calm monster of one point is beaten and becomes a friend", -1, kCalm, 40, 1, 1,
         [](Bird*, Bird* b) { b->setMaxHp(1, true); }, true, false, -1, 3, true},
        {"an armed monster beaten still hits back", -1, kArmed, 40, 1, 1,
         [](Bird*, Bird* b) { b->setMaxHp(1, true); }, true, false, -1, 2, true},
        {"a beaten clone becomes no friend", -1, kClone, 40, 1, 1,
         [](Bird*, Bird* b) { b->setMaxHp(1, true); }, true, false, -1, 3, false},
        {"an invincible clone takes no damage", -1, kClone, 40, 1, 1, [](Bird*, Bird* b) { b->invincible(); },
         true, false, 3, 3, false},
        {"with the shadow kick the player runs on", -1, kCalm, 40, 1, 1,
         [](Bird* a, Bird*) { a->setShadowKick(true); }, false, false, 2, 3, false},
        {"a spawner is immune: the player turns all the same", -1, kSpawner, 40, 1, 1,
         [](Bird* a, Bird*) { a->setShadowKick(true); }, true, false, 2, 3, false},
        {"with the upper fist the player runs on", -1, kCalm, 40, 1, -1,
         [](Bird* a, Bird*) { a->setUpperFist(true); }, false, true, 2, 3, false},
        {"a frozen monster does not turn", -1, kCalm, 40, 1, -1, [](Bird*, Bird* b) { b->freezee(); }, true,
         false, 2, 3, false},
        {"two monsters head-on only bump", int(kCalm), kArmed, 40, 1, -1, none, true, true, 3, 3, false},
        {"a monster catching a clone up only bumps", int(kArmed), kClone, 40, 1, 1, none, true, false, 3, 3,
         false},
    };
    for (const Meeting& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the last case away. The friend is parked as well, because the listener brings it
        // in just while it is out of play, and one left over would spoil the check on friendMade.
        for (size_t s = 0; s < pool.size(); ++s) {
            pool.park(pool.bird(s));
        }
        pool.park(pool.friendBird(0));
        // A new player too, since the skills a setup gave and the count of birds beaten belong to
        // the bird.
        player = addBird();
        player->setMaxHp(3, true);
        player->setAttack(1);
        strike.setPlayer(player);
        Bird* a = c.first < 0 ? player : bring(size_t(c.first), 200, c.firstDir);
        a->setPosition(200, kY);
        a->setDirectionX(c.firstDir);
        Bird* b = bring(c.second, 200 + c.dx, c.secondDir);
        c.setup(a, b);

        strike.meet(a, b);
        EXPECT_EQ(a->getDirectionX() != c.firstDir, c.firstTurns) << "the first bird turns";
        if (c.secondHp < 0) {
            EXPECT_FALSE(b->getNpcActived()) << "beaten and out of play";
            EXPECT_EQ(b->getPositionY(), NpcPool::kParkY);
            EXPECT_EQ(player->getKillNpc(), 1);
        } else {
            EXPECT_TRUE(b->getNpcActived());
            EXPECT_EQ(b->getDirectionX() != c.secondDir, c.secondTurns) << "the second bird turns";
            EXPECT_EQ(b->getHp(), c.secondHp);
        }
        EXPECT_EQ(player->getHp(), c.playerHp);
        EXPECT_EQ(pool.friendBird(0)->getNpcActived(), c.friendMade);
    }
    // Every clone beaten here is remembered; friends are remembered when they leave.
    ASSERT_EQ(pool.getCastList().size(), 1u);
    EXPECT_EQ(pool.getCastList()[0]->getBirdId(), BirdStrike::kCloneId);
}

TEST_F(BirdStrikeTest, ABeatenMonsterPaysItsHitPointsAndTheGoldFingerPaysAsItGoes) {
    Bird* b = bring(kCalm, 240, 1, 4);
    strike.meet(player, b);
    EXPECT_EQ(mode.coins, 0);
    // The payment goes by the maximum of 4, not by the one point left when the last strike lands.
    b->setHp(1);
    // The strike before turned the player away; without this it would run from the bird and not
    // strike.
    player->setDirectionX(1);
    strike.meet(player, b);
    EXPECT_EQ(mode.coins, 4) << "its maximum";
    EXPECT_TRUE(host.made("NPCdie_3"));
    EXPECT_TRUE(host.made("NPCdie_1")) << "hurt and still standing, unarmed";

    player->setGoldFinger(true);
    b = bring(kArmed, 240, 1, 3);
    player->setDirectionX(1);
    strike.meet(player, b);
    EXPECT_EQ(mode.coins, 5) << "one for the punch";
    EXPECT_TRUE(host.made("NPCdie_2"));
    b->setHp(1);
    player->setDirectionX(1);
    player->undamaged(true);
    strike.meet(player, b);
    EXPECT_EQ(mode.coins, 5 + 1 + 1) << "a punch, and the one point it had left";
}

TEST_F(BirdStrikeTest, TheSplitterMakesTwoClonesOfHalfTheHitPoints) {
    player->setSpliter(true);
    Bird* b = bring(kCalm, 240, 1, 5);
    // Low enough to pass the split chance of the default rules.
    host.draws = {0.1f};
    strike.meet(player, b);
    EXPECT_FALSE(b->getNpcActived()) << "split: the bird is gone";
    Bird* left = pool.bird(kClone);
    Bird* right = pool.bird(kClone2);
    for (Bird* c : {left, right}) {
        EXPECT_TRUE(c->getNpcActived());
        EXPECT_EQ(c->getMaxHp(), 3) << "ceil(5 / 2)";
        EXPECT_EQ(c->getHp(), 3);
        EXPECT_EQ(c->getShellId(), 100301);
        EXPECT_TRUE(c->isInvincible());
        EXPECT_FLOAT_EQ(c->getPositionY(), kY);
    }
    EXPECT_FLOAT_EQ(left->getPositionX(), 240 - 32);
    EXPECT_FLOAT_EQ(left->getDirectionX(), -1);
    EXPECT_FLOAT_EQ(right->getPositionX(), 240 + 32);
    EXPECT_FLOAT_EQ(right->getDirectionX(), 1);
    EXPECT_TRUE(host.made("spliter"));
    EXPECT_EQ(player->getHp(), 3);

    // A clone is never split again, and with no clone slot free a strike is an ordinary one.
    host.draws = {0.1f};
    player->setDirectionX(1);
    left->setPosition(player->getPositionX() + 40, player->getPositionY());
    left->setDirectionX(1);
    // The draw would allow a split, so it is being a clone that spares this bird.
    strike.meet(player, left);
    EXPECT_TRUE(left->getNpcActived());
    // Both clone slots are still taken by the first split, so this bird takes an ordinary strike,
    // 4 to 3.
    Bird* next = bring(kArmed, player->getPositionX() + 40, 1, 4);
    player->setDirectionX(1);
    host.draws = {0.1f};
    strike.meet(player, next);
    EXPECT_TRUE(next->getNpcActived());
    EXPECT_EQ(next->getHp(), 3);

    // An immune bird only shows the effect.
    Bird* spawner = bring(kSpawner, player->getPositionX() + 40, 1, 2);
    player->setDirectionX(1);
    // Otherwise the effect of the first split would satisfy the check below.
    host.effects.clear();
    host.draws = {0.1f};
    strike.meet(player, spawner);
    EXPECT_TRUE(spawner->getNpcActived());
    EXPECT_EQ(spawner->getHp(), 2);
    EXPECT_TRUE(host.made("spliter"));
}

// Stage play's splitter: every strike splits, immune or not, into clones of two hit points, and the
// counter-hit follows; with one clone slot free one clone (on the left), with none nothing at all.
TEST_F(BirdStrikeTest, TheStageSplitterSplitsEveryStrikeAndWithoutAFreeSlotDoesNothing) {
    BirdStrike::Rules rules;
    // A chance of 1 lets the default draw of 0.5 split, so no draws are written.
    rules.splitChance = 1;
    rules.splitHonoursImmunity = false;
    rules.cloneMaxHp = 2;
    rules.counterHitAfterSplit = true;
    rules.strikeWithoutFreeClone = false;
    BirdStrike stage{pool, rules, &mode};
    stage.setLayer(world);
    stage.setPlayer(player);
    player->setSpliter(true);
    // Takes the second clone slot out of use, far from the meeting, and leaves one free.
    pool.place(pool.bird(kClone2), {600, kY}, 1);

    Bird* b = bring(kArmed, 240, 1, 5);
    stage.meet(player, b);
    EXPECT_FALSE(b->getNpcActived());
    Bird* left = pool.bird(kClone);
    EXPECT_TRUE(left->getNpcActived());
    EXPECT_FLOAT_EQ(left->getPositionX(), 240 - b->getWidth() / 2);
    EXPECT_FLOAT_EQ(left->getDirectionX(), -1);
    EXPECT_EQ(left->getMaxHp(), 2);
    EXPECT_EQ(player->getHp(), 2) << "the armed bird hits back";

    player->undamaged(true);
    Bird* spawner = bring(kSpawner, player->getPositionX() + 40, 1, 2);
    player->setDirectionX(1);
    stage.meet(player, spawner);
    EXPECT_TRUE(spawner->getNpcActived()) << "no slot free: nothing happens";
    EXPECT_EQ(spawner->getHp(), 2);
    // A split takes the bird out of play without reporting it as beaten, so the listener makes no
    // friend of it.
    EXPECT_EQ(mode.beaten, 0);
}

TEST_F(BirdStrikeTest, ASlashStrikesOncePerPassAndNeverBumps) {
    player->setSlash(true);
    Bird* b = bring(kCalm, 240, -1, 3);
    strike.meet(player, b);
    // The second call stands for the next frame of the same touch; the remembered slash target
    // keeps it from striking again.
    strike.meet(player, b);
    EXPECT_EQ(b->getHp(), 2) << "once while they touch";
    EXPECT_FLOAT_EQ(player->getDirectionX(), 1) << "no bump";
    EXPECT_EQ(b->getSlashTarget(), player);
    // Birds out of reach still have to be passed to meet: that call is what forgets the target.
    b->setPositionX(600);
    strike.meet(player, b);
    EXPECT_EQ(b->getSlashTarget(), nullptr);
    b->setPositionX(240);
    strike.meet(player, b);
    EXPECT_EQ(b->getHp(), 1) << "a new pass";
}

TEST_F(BirdStrikeTest, FriendsMeetNoOne) {
    Bird* f = pool.friendBird(0);
    pool.place(f, {240, kY}, -1);
    strike.meet(player, f);
    // Both orders are tried, the friend as the second bird and as the first.
    strike.meet(f, bring(kCalm, 240, 1));
    EXPECT_FLOAT_EQ(player->getDirectionX(), 1);
    EXPECT_FLOAT_EQ(f->getDirectionX(), -1);
}

} // namespace
