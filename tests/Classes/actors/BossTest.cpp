/*
 * Runs bosses through a fight and checks their hit points, phases, attacks, cannons and death. The
 * first group feeds plain values to static rules; the rest use a fixture in which boss, bird,
 * weapon list and target list belong to one world. A test puts a boss into a chosen state, calls
 * engaged() where the fight has to be running, then attacks with it or hits it. Time passes
 * through play(), which steps the engine and then ticks the boss, so expectations rest on frame
 * counts. Tests that loop over bosses in the world remove each one before building the next.
 */
#include "../play/PlayWorldTestSupport.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/Boss.h"
#include "actors/BossSceneHost.h"
#include "actors/Weapon.h"
#include "actors/WeaponTags.h"
#include "data/CommonDto.h"
#include "data/PattenDto.h"

#include "engine/NotificationCenter.h"

#include <string>
#include <vector>

namespace {

// Converts seconds to frames; the waits below count on one step being 1/60 s.
constexpr int kFps = 60;

// The scene's side of a fight, as the boss sees it.
class FakeFight : public BossSceneHost {
public:
    // The id is ignored: the answer is `npc` for any id, and that stays null unless a test sets
    // it.
    Bird* getNpcBy(int) const override { return npc; }
    void offerInstruction(const std::string& id) override { offered.push_back(id); }
    eng::Node* getBossOverlay() override { return overlay; }

    Bird* npc = nullptr;
    eng::Node* overlay = nullptr; // not owned
    // Hint ids in order of arrival, so back() is the latest one offered.
    std::vector<std::string> offered;
};

class BossTest : public PlayWorldTest {
protected:
    // The base set-up has to run first, because the overlay is the parent of the world made there.
    // The lists are held by the fixture, so the raw pointers handed to each boss stay valid for
    // the whole test.
    void SetUp() override {
        PlayWorldTest::SetUp();
        fight.overlay = world->getParent();
        weapons = WeaponList::create();
        targets = BirdList::create();
        bird = addBird();
        targets->add(bird);
    }

    // initBoss writes the type's own values (12 points and phase 1 for the monkey), so the wanted
    // ones are set after it. Nothing here makes the two agree: the throw test, for one, combines
    // 12 points with phase 2.
    Boss* makeBoss(float hp, int phase) {
        Boss* boss = Boss::create();
        world->addChild(boss, 1000);
        boss->initBoss(BOSS_MONKEY, {320, 900}, {1, 0});
        boss->setHp(hp);
        boss->setPhase(phase);
        boss->setWeapons(weapons.get());
        boss->setTargets(targets.get());
        boss->setGameScene(&fight);
        boss->setBird(bird);
        return boss;
    }

    // Steps a number of seconds of frames, ticking the boss as the scene does.
    static void play(Boss* boss, float seconds) {
        // A fraction of a frame is dropped: 0.75 s gives 45 frames, and 1.0f / kFps gives exactly
        // one.
        for (int i = 0; i < int(seconds * kFps); ++i) {
            // The engine moves first, so the tick sees the positions that running actions have
            // just reached.
            step();
            boss->tick();
        }
    }

    // A hit, then the time it takes the monkey to take it (0.7 s) and a little more.
    static void hitAndWait(Boss* boss) {
        // Goes straight to the hurt step, so no bird has to touch the boss as it must for
        // damaged(). The wait is 45 frames against the 42 that 0.7 s takes.
        boss->monkeyHurt(2);
        play(boss, 0.75f);
    }

    // A pattern with one target group: every stair of `stairs` is aimed at, in order.
    eng::RefPtr<PattenDto> patternOver(const std::vector<Stair*>& stairs, Boss* boss) {
        eng::RefPtr<PattenDto> p = PattenDto::create();
        for (size_t i = 0; i < stairs.size(); ++i) {
            CommonDto* t = CommonDto::create();
            // Value 3 is the group, the same 0 for all of them; value 4 is the place in the order,
            // counted from 0.
            t->setIntValue3(0);
            t->setIntValue4(int(i));
            p->addBossTarget(t);
        }
        p->setBossStyleNum(1);
        boss->setCurPatten(p.get());
        for (size_t i = 0; i < stairs.size(); ++i) {
            // Targets were added in the order of `stairs`, so index i pairs the two. The target
            // object itself is what the stair is tied to, and callers hold the returned reference
            // to keep the pattern and its targets alive during the attack.
            boss->setTargetStair(p->getBossTargets()[i].get(), stairs[i]);
        }
        return p;
    }

    // Looks at the fixture's list and not at the stairs: a weapon that a test hangs on a stair
    // with setWWeapon is not counted unless it was also added to the list.
    int weaponsTagged(int tag) const {
        int n = 0;
        for (const auto& w : *weapons) {
            n += w->getTag() == tag ? 1 : 0;
        }
        return n;
    }

    FakeFight fight;
    eng::RefPtr<WeaponList> weapons;
    eng::RefPtr<BirdList> targets;
    Bird* bird = nullptr;
};

// Each limit belongs to the later phase: above 9 is phase 1, above 6 phase 2, above 3 phase 3,
// above 0 phase 4. So 9.5 is still phase 1 while 9 is phase 2. At zero or below there is no phase,
// which is given as 0.
TEST(BossRules, ThePhaseFollowsTheHitPoints) {
    struct Case {
        float hp;
        int phase;
    };
    for (const Case& c : {Case{12, 1}, Case{10, 1}, Case{9.5f, 1}, Case{9, 2}, Case{6.5f, 2}, Case{6, 3},
                          Case{3.5f, 3}, Case{3, 4}, Case{1, 4}, Case{0, 0}, Case{-1, 0}}) {
        EXPECT_EQ(Boss::phaseForHp(c.hp), c.phase) << "hp " << c.hp;
    }
}

TEST(BossRules, TheLookFollowsTheStatusThePhaseTheLadderAndTheCannons) {
    struct Case {
        BossStatus status;
        int phase;
        bool swinging;
        int stage;
        const char* look;
    };
    // Being hurt or dying outranks the rest: the hurt row has phase 4 and cannon stage 3 and still
    // gives the hit look. Otherwise phases 1 to 3 pick by phase, and phase 4 picks by cannon
    // stage, with a separate set while swinging.
    const Case cases[] = {
        {BOSS_WAIT, 1, false, 0, "boss1_fly_1"},    {BOSS_ATTACK, 1, false, 0, "boss1_fly_1"},
        {BOSS_ENGAGED, 2, false, 0, "boss1_fly_2"}, {BOSS_ATTACK, 3, false, 0, "boss1_fly_3"},
        {BOSS_ATTACK, 3, true, 0, "boss1_fly_10"},  {BOSS_ATTACK, 4, false, 1, "boss1_fly_2"},
        {BOSS_ATTACK, 4, false, 2, "boss1_fly_7"},  {BOSS_ATTACK, 4, false, 3, "boss1_fly_9"},
        {BOSS_ATTACK, 4, false, 4, "boss1_fly_9"},  {BOSS_ATTACK, 4, true, 0, "boss1_fly_10"},
        {BOSS_ATTACK, 4, true, 2, "boss1_fly_11"},  {BOSS_ATTACK, 4, true, 4, "boss1_fly_12"},
        {BOSS_HURT, 4, false, 3, "boss1_hit_1"},    {BOSS_DIE, 2, false, 0, "boss1_die_1"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(Boss::lookFor(c.status, c.phase, c.swinging, c.stage), c.look)
            << "status " << c.status << " phase " << c.phase << " swinging " << c.swinging << " stage "
            << c.stage;
    }
    // The warning look depends on the cannon stage alone, here sampled at 0, 2 and 4.
    EXPECT_STREQ(Boss::warningLookFor(0), "boss1_fly_5");
    EXPECT_STREQ(Boss::warningLookFor(2), "boss1_fly_6");
    EXPECT_STREQ(Boss::warningLookFor(4), "boss1_fly_8");
}

// The match is exact, so the lower-case id is unknown too, and a null id is accepted and answered
// the same way.
TEST(BossRules, BossIdsNameTheirTypesAndAnyOtherIsUnknown) {
    EXPECT_EQ(bossTypeForId("BOSS_MONKEY"), BOSS_MONKEY);
    EXPECT_EQ(bossTypeForId("BOSS_MONKEY_PROTOTYPE_1"), BOSS_MONKEY_PROTOTYPE_1);
    EXPECT_EQ(bossTypeForId("BOSS_KABA"), BOSS_KABA);
    EXPECT_EQ(bossTypeForId("BOSS_DRAGON"), BOSS_DRAGON);
    EXPECT_EQ(bossTypeForId("BOSS_UNKNOWN"), BOSS_UNKNOWN);
    EXPECT_EQ(bossTypeForId("boss_monkey"), BOSS_UNKNOWN);
    EXPECT_EQ(bossTypeForId(nullptr), BOSS_UNKNOWN);
}

TEST_F(BossTest, EachTypeStartsWithItsHitPointsPlaceAndCoolDown) {
    struct Case {
        BossType type;
        float hp;
        int phase;
        // A factor of the boss's own size: -0.5 in dx puts it half its width left of the point,
        // and KABA's 1 and -1 put it a full width right and a full height down.
        float dx, dy; // from the point, in widths and heights
    };
    // The starting phase is not worked out from the hit points: the dragon starts with 10 points
    // in phase 0, although phaseForHp(10) is 1.
    for (const Case& c : {Case{BOSS_MONKEY, 12, 1, -0.5f, 0}, Case{BOSS_MONKEY_PROTOTYPE_1, 12, 1, -0.5f, 0},
                          Case{BOSS_KABA, 10, 1, 1, -1}, Case{BOSS_DRAGON, 10, 0, -0.5f, 0},
                          Case{BOSS_UNKNOWN, 10, 1, -0.5f, 0}}) {
        eng::RefPtr<Boss> boss = Boss::create();
        boss->initBoss(c.type, {300, 500}, {1, 0});
        EXPECT_FLOAT_EQ(boss->getHp(), c.hp) << c.type;
        EXPECT_EQ(boss->getPhase(), c.phase) << c.type;
        EXPECT_EQ(boss->getStatus(), BOSS_WAIT);
        EXPECT_FLOAT_EQ(boss->getPositionX(), 300 + c.dx * boss->getWidth()) << c.type;
        EXPECT_FLOAT_EQ(boss->getPositionY(), 500 + c.dy * boss->getHeight()) << c.type;
        if (c.type == BOSS_KABA) {
            EXPECT_FLOAT_EQ(boss->getCoolDown(), 5);
        } else {
            // The other types get a cool-down that may differ from run to run, so the test pins
            // the range, 2 included and 7 excluded, and not a value.
            EXPECT_GE(boss->getCoolDown(), 2);
            EXPECT_LT(boss->getCoolDown(), 7);
        }
    }
}

// Every third hit costs a point (every sixth in the last phase); the monkey then flies off and
// waits, a phase further on when its hit points say so.
TEST_F(BossTest, HitsCostAPointEveryThirdOrSixthAndTheMonkeyFliesOffAndWaits) {
    struct Case {
        float hp;
        int phase;
        int hits;
        int phaseAfter;
    };
    // The phase afterwards follows from the points left: 12 - 2 = 10 stays in phase 1, 11 - 2 = 9
    // reaches phase 2, 8 - 2 = 6 phase 3, 5 - 2 = 3 phase 4, and 3 - 2 = 1 stays in phase 4.
    for (const Case& c :
         {Case{12, 1, 3, 1}, Case{11, 1, 3, 2}, Case{8, 2, 3, 3}, Case{5, 3, 3, 4}, Case{3, 4, 6, 4}}) {
        Boss* boss = makeBoss(c.hp, c.phase);
        boss->engaged();
        EXPECT_EQ(boss->getHitsPerDamage(), c.hits) << "phase " << c.phase;
        // Runs one hit short of the cost, so the last hit can be checked on its own below.
        for (int i = 1; i < c.hits; ++i) {
            hitAndWait(boss);
            EXPECT_FLOAT_EQ(boss->getHp(), c.hp) << "hit " << i << " of " << c.hits << " costs nothing";
            EXPECT_NE(boss->getStatus(), BOSS_LEAVE);
        }
        hitAndWait(boss);
        // The hit that completes the count takes 2 points, the number hitAndWait passes; the hits
        // before it took nothing.
        EXPECT_FLOAT_EQ(boss->getHp(), c.hp - 2) << "phase " << c.phase;
        EXPECT_EQ(boss->getStatus(), BOSS_LEAVE);
        EXPECT_EQ(boss->getPhase(), c.phaseAfter);
        // 66 frames are enough for the flight, which ends two widths left of the field's origin.
        play(boss, 1.1f);
        EXPECT_EQ(boss->getStatus(), BOSS_WAIT);
        EXPECT_FALSE(boss->inFight()) << "the scene passes the encounter now";
        EXPECT_FLOAT_EQ(boss->getPositionX(), -2 * boss->getWidth());
        boss->removeFromParent();
    }
}

TEST_F(BossTest, AMonkeyThatFallsToThreeGetsItsCannonsAtTheNextEngagement) {
    Boss* boss = makeBoss(5, 3);
    boss->engaged();
    // Three hits are enough here: the boss is still in phase 3, and the cost of six applies from
    // the engagement in phase 4.
    for (int i = 0; i < 3; ++i) {
        hitAndWait(boss);
    }
    ASSERT_EQ(boss->getPhase(), 4);
    // The phase changes with the hit, but the cannons are set up by engaged(), so between the two
    // a boss can be in phase 4 without them.
    EXPECT_FALSE(boss->hasCannons());
    play(boss, 1.1f);
    boss->engaged();
    EXPECT_TRUE(boss->hasCannons());
    EXPECT_EQ(boss->getHitsPerDamage(), 6);
    // A counter of 2 means that the next attack is a throw; the ladder is taken at 0.
    EXPECT_EQ(boss->getSwingCycle(), 2);
    // The cannon's starting height, from which kills raise it towards 0.
    EXPECT_FLOAT_EQ(boss->getCannonY(), -500);
}

// The hit counts only from below, and never while the monkey is protected, on its ladder, hurt
// or leaving; a counted hit puts the bird just under it.
TEST_F(BossTest, AHitCountsOnlyFromBelowWhileTheMonkeyIsOpen) {
    struct Case {
        const char* what;
        float birdDy; // from the boss's centre
        bool armour;
        int swing;
        BossStatus status;
        float hp;
        bool counts;
    };
    const Case cases[] = {
        {"from below", -100, false, 0, BOSS_ATTACK, 12, true},
        {"from above", 20, false, 0, BOSS_ATTACK, 12, false},
        {"not touching", -160, false, 0, BOSS_ATTACK, 12, false},
        {"warning", -100, true, 0, BOSS_ATTACK, 12, false},
        {"climbing on the ladder", -100, false, 1, BOSS_ATTACK, 12, false},
        {"swinging forward", -100, false, 2, BOSS_ATTACK, 12, false},
        {"swinging back", -100, false, 3, BOSS_ATTACK, 12, false},
        {"hurt", -100, false, 0, BOSS_HURT, 12, false},
        {"leaving", -100, false, 0, BOSS_LEAVE, 12, false},
        {"no hit points", -100, false, 0, BOSS_ATTACK, 0, false},
    };
    for (const Case& c : cases) {
        Boss* boss = makeBoss(c.hp, 1);
        // The state is written directly, without engaged(), so that each row differs from the
        // counting one in the single condition it names.
        boss->setStatus(c.status);
        boss->setSuperArmor(c.armour);
        boss->setSwing(c.swing);
        // The 30 points sideways still leave the two overlapping, so the vertical offset decides
        // the contact: -100 touches from below, while -160 is too far down.
        bird->setPosition(boss->getPositionX() + 30, boss->getPositionY() + c.birdDy);
        EXPECT_EQ(boss->damaged(2, bird), c.counts) << c.what;
        EXPECT_EQ(boss->getHitCount(), c.counts ? 1 : 0) << c.what;
        if (c.counts) {
            EXPECT_EQ(boss->getStatus(), BOSS_HURT);
            // The two edges meet: the bird's centre lies half its own height below the boss's
            // lower edge.
            EXPECT_FLOAT_EQ(bird->getPositionY(),
                            boss->getPositionY() - boss->getHeight() / 2 - bird->getHeight() / 2);
        }
        boss->removeFromParent();
    }
}

// The attack: glide, rise, warn (protected, the hint offered), drop back, throw one prop a stair
// at the marked stairs that are free.
TEST_F(BossTest, TheThrowHitsEveryFreeMarkedStairWithThePropOfThePhase) {
    struct Case {
        int phase;
        int landedTag;
    };
    for (const Case& c : {Case{1, WEAPON_BANANA}, Case{2, WEAPON_BOMB}}) {
        Boss* boss = makeBoss(12, c.phase);
        std::vector<Stair*> marked = {addStair(0, 2, STAIR_NORMAL), addStair(2, 4, STAIR_NORMAL),
                                      addStair(3, 5, STAIR_NORMAL)};
        // The middle one already carries a bomb: it is passed over.
        eng::RefPtr<Weapon> taken = Weapon::create();
        taken->setTag(WEAPON_BOMB);
        // This bomb is not added to `weapons`, so in phase 2 the count of landed bombs is 2 and
        // not 3.
        marked[1]->setWWeapon(taken.get());
        auto pattern = patternOver(marked, boss);
        boss->engaged();
        boss->attack(bird->getPosition(), 1);
        EXPECT_EQ(boss->getStatus(), BOSS_ATTACK);
        // After 3 s the boss is in its warning. The further 8 s bring it to 11 s, when both props
        // have landed.
        play(boss, 3.0f);
        EXPECT_TRUE(boss->getSuperArmor()) << "protected while it warns and throws";
        // Stops the test on an empty list, because back() needs an element.
        ASSERT_FALSE(fight.offered.empty());
        EXPECT_EQ(fight.offered.back(), "info_boss_1");
        play(boss, 8.0f);
        EXPECT_EQ(weaponsTagged(c.landedTag), 2) << "phase " << c.phase;
        EXPECT_EQ(marked[0]->getWWeapon()->getTag(), c.landedTag);
        EXPECT_EQ(marked[1]->getWWeapon(), taken.get());
        EXPECT_EQ(marked[2]->getWWeapon()->getTag(), c.landedTag);
        for (const auto& w : *weapons) {
            // A thrown prop carries its stair as user object. The cast gives null for a missing
            // object or one of another type, and such a weapon is passed over.
            if (auto* s = dynamic_cast<Stair*>(w->getUserObject()); s && w->getTag() == c.landedTag) {
                EXPECT_FLOAT_EQ(w->getPositionX(), s->getPositionX());
                EXPECT_FLOAT_EQ(w->getPositionY(), s->getPositionY() + 50);
            }
        }
        // The volley counted off, it rises and comes back down open to hits, then is ready again.
        play(boss, 3.0f);
        EXPECT_FALSE(boss->getSuperArmor());
        play(boss, 6.0f);
        EXPECT_EQ(boss->getStatus(), BOSS_ENGAGED);
        // Clears what the phase 1 case left behind. Otherwise its props would still be in the
        // list, its hint could satisfy the check on back(), and its stairs would stand on the
        // cells that phase 2 uses again.
        for (const auto& w : weapons->snapshot()) {
            w->removeFromParent();
        }
        weapons->clear();
        fight.offered.clear();
        boss->removeFromParent();
        field.clear();
    }
}

TEST_F(BossTest, AThrowAtStairsThatAllCarryWeaponsThrowsNothingAndClears) {
    Boss* boss = makeBoss(12, 1);
    std::vector<Stair*> marked = {addStair(0, 2, STAIR_NORMAL), addStair(1, 3, STAIR_NORMAL)};
    // Holds the weapons during the attack. They stay out of the fixture's list, so an empty list
    // afterwards shows that the boss threw nothing.
    std::vector<eng::RefPtr<Weapon>> held;
    for (Stair* s : marked) {
        held.emplace_back(Weapon::create());
        s->setWWeapon(held.back().get());
    }
    auto pattern = patternOver(marked, boss);
    boss->engaged();
    boss->attack(bird->getPosition(), 1);
    // The protection has to be gone after 7.5 s and the boss ready again after 14.5 s; with
    // nothing thrown, no landing prop can bring that about.
    play(boss, 7.5f);
    EXPECT_TRUE(weapons->empty()) << "nothing thrown";
    EXPECT_FALSE(boss->getSuperArmor()) << "cleared";
    play(boss, 7.0f);
    EXPECT_EQ(boss->getStatus(), BOSS_ENGAGED);
}

// From phase 3 on, the monkey takes the ladder when its cycle counter is 0: climbing on, a
// forward swing of 5 s, a backward one of 4 s; then the next two attacks throw.
TEST_F(BossTest, TheLadderSwingsForwardThenBackThroughTheBirdsHeight) {
    Boss* boss = makeBoss(6, 3);
    bird->setPosition(200, 300);
    boss->engaged();
    boss->attack(bird->getPosition(), 1);
    EXPECT_EQ(boss->getSwing(), 1);
    // The height is the bird's y when the attack starts.
    EXPECT_FLOAT_EQ(boss->getSwingTargetY(), 300);
    EXPECT_FALSE(boss->damaged(2, bird));
    play(boss, 2.4f);
    EXPECT_EQ(boss->getSwing(), 1);
    // Goes on frame by frame up to the change, so the swing times below are counted from the first
    // frame of the forward swing and not from a guessed climbing time.
    while (boss->getSwing() == 1) {
        play(boss, 1.0f / kFps);
    }
    EXPECT_EQ(boss->getSwing(), 2);
    play(boss, 2.5f);
    // Halfway through the forward swing the grip hangs straight down at the bird's height.
    EXPECT_NEAR(boss->getPositionY(), 300, 20);
    EXPECT_NEAR(boss->getPositionX(), Boss::kFieldWidth / 2, 20);
    // 2.5 + 2.6 = 5.1 s, just past the 5 s forward swing. The next 4.1 s make 4.2 s since its end,
    // just past the 4 s backward one.
    play(boss, 2.6f);
    EXPECT_EQ(boss->getSwing(), 3);
    play(boss, 4.1f);
    EXPECT_EQ(boss->getSwing(), 0);
    EXPECT_FLOAT_EQ(boss->getRotation(), 0);
    EXPECT_EQ(boss->getSwingCycle(), 2);
    EXPECT_EQ(boss->getStatus(), BOSS_ENGAGED);
}

TEST_F(BossTest, KillingANonPlayerBirdRaisesTheLastPhaseCannonByAHundredNeverAboveZero) {
    Boss* boss = makeBoss(2, 4);
    boss->engaged();
    ASSERT_TRUE(boss->hasCannons());
    // No call tells the boss about a kill; it notices that the bird's counter has risen while
    // frames are played.
    bird->setKillNpc(bird->getKillNpc() + 1);
    play(boss, 10.0f / kFps);
    EXPECT_FLOAT_EQ(boss->getCannonTargetY(), -400);
    // Ten frames at 2 points: -500 + 20 = -480.
    EXPECT_FLOAT_EQ(boss->getCannonY(), -480) << "2 points a frame";
    // 60 frames could move it 120 points, but it stops at its target after the remaining 80.
    play(boss, 1.0f);
    EXPECT_FLOAT_EQ(boss->getCannonY(), -400);
    EXPECT_EQ(boss->getCannonStage(), 0);
    // Nine more kills would give -400 + 900 = 500, which is cut to 0. The 400 points up take 200
    // of the 240 frames played.
    bird->setKillNpc(bird->getKillNpc() + 9);
    play(boss, 4.0f);
    EXPECT_FLOAT_EQ(boss->getCannonTargetY(), 0);
    EXPECT_FLOAT_EQ(boss->getCannonY(), 0);
    EXPECT_EQ(boss->getCannonStage(), 1) << "the cannon opens at the top";
    EXPECT_FLOAT_EQ(boss->getBombShare(), 0);
}

// The first three hits of the last phase move the cannons on; the third breaks the first cannon,
// shows the second's indicator, and the sweeps slow down.
TEST_F(BossTest, TheFirstThreeLastPhaseHitsMoveTheCannonsOn) {
    Boss* boss = makeBoss(2, 4);
    boss->engaged();
    struct Step {
        int stage;
        float share;
        float targetY;
    };
    // One row per hit. The third brings the stage to 3, the bomb share to 1 and the target to
    // -250; the fourth changes none of them.
    const Step after[] = {{1, 0, -500}, {2, 0, -500}, {3, 1, -250}, {3, 1, -250}};
    for (const Step& s : after) {
        hitAndWait(boss);
        EXPECT_EQ(boss->getCannonStage(), s.stage);
        EXPECT_FLOAT_EQ(boss->getBombShare(), s.share);
        EXPECT_FLOAT_EQ(boss->getCannonTargetY(), s.targetY);
        EXPECT_EQ(boss->getSwingCycle(), 0) << "a hit sends it to its ladder next";
    }
    EXPECT_FLOAT_EQ(boss->getSweepTime(), 3);
    EXPECT_FLOAT_EQ(boss->getWeakPassTime(), 3);
    EXPECT_FLOAT_EQ(boss->getHp(), 2) << "four hits of six";
}

// A bomb knocked onto the cannon's column is fired at the monkey, and the ball that reaches it
// from below counts as a hit.
TEST_F(BossTest, TheCannonFiresABombOnItsColumnAndTheBallHitsTheMonkey) {
    Boss* boss = makeBoss(2, 4);
    boss->engaged();
    hitAndWait(boss);
    ASSERT_EQ(boss->getCannonStage(), 1);
    // The hit leaves actions running on the monkey and its ladder that could move it or change its
    // status. They are stopped before the state is set by hand, so it hangs still near the
    // cannon's column.
    boss->stopAllActions();
    boss->getLadder()->stopAllActions();
    boss->setSwing(0);
    boss->setStatus(BOSS_ATTACK);
    boss->setPosition(250, 900);
    Weapon* bomb = Weapon::create();
    bomb->setTag(WEAPON_BOMB);
    bomb->setPosition(240, 300);
    world->addChild(bomb);
    weapons->add(bomb);
    // A single tick without an engine step: the bomb is taken and the ball made within the tick
    // itself.
    boss->tick();
    EXPECT_TRUE(weapons->empty()) << "the cannon took the bomb";
    ASSERT_EQ(boss->getCannonBalls().size(), 1u);
    // Read after the shot, so the opening hit is already in it and the ball alone can add one.
    const int hits = boss->getHitCount();
    // At most 120 frames, and it ends as soon as the ball is gone, so the hurt status is read
    // before its 0.7 s have passed.
    for (int i = 0; i < 2 * kFps && !boss->getCannonBalls().empty(); ++i) {
        play(boss, 1.0f / kFps);
    }
    EXPECT_TRUE(boss->getCannonBalls().empty());
    EXPECT_EQ(boss->getHitCount(), hits + 1);
    EXPECT_EQ(boss->getStatus(), BOSS_HURT);
}

TEST_F(BossTest, TheDeathSequenceMarksTheRecordAndPostsBossOverAtItsEnd) {
    Boss* boss = makeBoss(2, 1);
    eng::RefPtr<BossDto> record = BossDto::create();
    boss->setDto(record.get());
    int over = 0;
    eng::RefPtr<eng::Ref> observer = eng::Node::create();
    // The callback writes to the local `over`, so the observer is removed at the end of the test.
    // The node serves just as its identity.
    eng::NotificationCenter::getInstance()->addObserver(
        observer.get(), [&over](eng::Ref*) { ++over; }, "boss_over");
    boss->engaged();
    for (int i = 0; i < 3; ++i) {
        hitAndWait(boss);
    }
    EXPECT_FLOAT_EQ(boss->getHp(), 0);
    EXPECT_EQ(boss->getStatus(), BOSS_DIE);
    EXPECT_TRUE(record->getIsKilled());
    EXPECT_TRUE(boss->isWeak());
    // The shown look is the name from lookFor with the folder in front and the file ending behind.
    EXPECT_EQ(boss->getShownLook(), "material/boss1_die_1.ccbi");
    // The fall starts after the 0.7 s hurt, so hitAndWait has already played about 0.05 s of it.
    // That makes 6.05 s here, short of 6.25, and 6.55 s after the next wait.
    play(boss, 6.0f);
    EXPECT_EQ(over, 0) << "the fall lasts 6.25 s";
    play(boss, 0.5f);
    EXPECT_EQ(over, 1);
    eng::NotificationCenter::getInstance()->removeObserver(observer.get(), "boss_over");
}

} // namespace
