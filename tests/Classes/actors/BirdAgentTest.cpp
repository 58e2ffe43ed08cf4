/*
 * Drives the agents that steer birds and checks the taps, speeds, spawns and bullets that result.
 * makeAgent() hands a new bird to an agent through trustee() and connects the agent to the host,
 * which records spawned birds and bullets. Two things move time: tick(), called by hand, makes an
 * agent's per-frame decision, while step() runs the scene and with it the timed actions, which
 * live on the bird. A timed action makes its agent busy, and a busy agent's tick taps nothing
 * until the action ends or refresh() frees it.
 */
#include "BirdTestSupport.h"

#include "actors/BA1.h"
#include "actors/BA2.h"
#include "actors/BA3.h"
#include "actors/BA4.h"
#include "actors/BA5.h"
#include "actors/BirdAgent.h"
#include "actors/MumBird.h"

namespace {

// The frame time handed to tick() by hand; it matches the 60 frames per second that the step()
// counts below assume.
constexpr float kFrame = 1.0f / 60;

class BirdAgentTest : public BirdTest {
protected:
    // An agent steering a new bird standing in the layer, retained as the scene would.
    template <class Agent> Agent* makeAgent(bool flying = false) {
        // The agent is not a node in the layer, so the `agents` list is what keeps it alive; the
        // raw pointer returned is valid until that list is cleared.
        Agent* agent = Agent::create();
        agent->trustee(makeBird(1, flying));
        agent->setGameScene(&host);
        agents.emplace_back(agent);
        return agent;
    }

    std::vector<eng::RefPtr<BirdAgent>> agents;
};

TEST_F(BirdAgentTest, BaseAgentTapsEveryFrameAtTheNormalRate) {
    BirdAgent* agent = makeAgent<BirdAgent>();
    Bird* bird = agent->getPuppet();
    agent->tick(kFrame);
    EXPECT_EQ(bird->getJumpCount(), 1);
    EXPECT_FALSE(bird->getHold()) << "a tap releases";
    // 0.05 s is three normal frames. The bird is in the air after the first tap, so the
    // second-jump counter is the one to watch.
    agent->tick(0.05f);
    EXPECT_EQ(bird->getSecJumpCount(), 0) << "a long frame taps nothing";

    // With the double jump allowed, a tap in the air counts as a second jump, which shows that the
    // agent does tap again at the normal rate.
    bird->setCanDoubleJump(true);
    agent->tick(kFrame);
    EXPECT_EQ(bird->getSecJumpCount(), 1);
}

TEST_F(BirdAgentTest, AgentWithoutPuppetOrBusyDoesNothing) {
    // With no trustee() call there is no puppet, so tick, click and hold must return without
    // touching a bird, and hold must not leave the agent busy.
    BirdAgent* lonely = BirdAgent::create();
    lonely->tick(kFrame);
    lonely->click();
    lonely->hold(0.5f);
    EXPECT_FALSE(lonely->isBusy());

    BirdAgent* agent = makeAgent<BirdAgent>();
    Bird* bird = agent->getPuppet();
    agent->hold(0.5f);
    EXPECT_TRUE(agent->isBusy());
    step(1);
    EXPECT_EQ(bird->getJumpCount(), 1);
    EXPECT_TRUE(bird->getHold());
    // Back on the ground a tap would count as a first jump, so a count that stays at 1 proves that
    // being busy held the tap back, not being in the air.
    land(bird);
    agent->tick(kFrame);
    EXPECT_EQ(bird->getJumpCount(), 1) << "busy: no tap";

    // The hold lasts 0.5 s, or 30 frames. With the single step above, 31 have passed, so the touch
    // is released and the agent is free again.
    step(30);
    EXPECT_FALSE(agent->isBusy());
    EXPECT_FALSE(bird->getHold());
    agent->tick(kFrame);
    EXPECT_EQ(bird->getJumpCount(), 2);
}

TEST_F(BirdAgentTest, RefreshFreesAnAgentWhoseTimedActionWasStopped) {
    BirdAgent* agent = makeAgent<BirdAgent>();
    Bird* bird = agent->getPuppet();
    // The end of the timed action is what clears the busy mark. Stopping the bird's actions
    // removes that end, so after 90 frames, well past the 1 s delay, the agent is still busy and
    // only refresh() lets it tap.
    agent->delayclick(1.0f);
    bird->stopAllActions(); // the scene reuses the puppet
    step(90);
    EXPECT_TRUE(agent->isBusy());
    agent->refresh();
    agent->tick(kFrame);
    EXPECT_EQ(bird->getJumpCount(), 1);
}

TEST_F(BirdAgentTest, TimedTapsComeAtTheirTimes) {
    BirdAgent* late = makeAgent<BirdAgent>();
    late->delayclick(0.5f);
    // 0.5 s is 30 frames: nothing after 29, the tap done after 31. The one-frame margin on both
    // sides absorbs rounding in the summed frame times.
    step(29);
    EXPECT_EQ(late->getPuppet()->getJumpCount(), 0);
    step(2);
    EXPECT_EQ(late->getPuppet()->getJumpCount(), 1);
    EXPECT_FALSE(late->isBusy());

    BirdAgent* twice = makeAgent<BirdAgent>();
    // The second tap comes while the bird is still in the air, so it needs the double jump to be
    // counted. 0.25 s is 15 frames, and 1 + 16 = 17 frames cover both taps.
    twice->getPuppet()->setCanDoubleJump(true);
    twice->doubleclick(0.25f);
    step(1);
    EXPECT_EQ(twice->getPuppet()->getJumpCount(), 1);
    EXPECT_EQ(twice->getPuppet()->getSecJumpCount(), 0);
    EXPECT_TRUE(twice->isBusy());
    step(16);
    EXPECT_EQ(twice->getPuppet()->getSecJumpCount(), 1);
    EXPECT_FALSE(twice->isBusy());
}

TEST_F(BirdAgentTest, ClickReleasesAHeldTouchFirst) {
    BirdAgent* agent = makeAgent<BirdAgent>(true);
    Bird* bird = agent->getPuppet();
    bird->setHold(true);
    bird->fly(true);
    agent->click();
    EXPECT_FALSE(bird->getHold());
    EXPECT_EQ(bird->getDisplayState(), BirdDisplayState::DROP) << "released, then a tap without a hold";
}

TEST_F(BirdAgentTest, TrusteeMakesSpawnersAndTurretsImmune) {
    Bird* bird = makeBird();
    struct Case {
        BirdAgent* agent;
        int kind;
        bool immune;
    };
    // One bird passes through all six agents in turn. The non-immune kinds come first, so the
    // immunity that appears at kind 4 was set by that agent's trustee() call.
    const Case cases[] = {{BirdAgent::create(), 0, false}, {BA1::create(), 1, false},
                          {BA2::create(), 2, false},       {BA3::create(), 3, false},
                          {BA4::create(), 4, true},        {BA5::create(), 5, true}};
    for (const Case& c : cases) {
        c.agent->trustee(bird);
        EXPECT_EQ(c.agent->getKind(), c.kind);
        EXPECT_EQ(bird->getImmuneSkill(), c.immune) << c.kind;
        EXPECT_EQ(c.agent->getPuppet(), bird);
    }
}

// A tick in the air shows the bird standing but leaves its speeds at 5 and 3. The first tick on
// the ground sets both to 0 and marks the agent done; after that it leaves speeds alone, so the 2
// set by hand survives until refresh() makes it act once more.
TEST_F(BirdAgentTest, StanderKeepsItsSpeedsUntilItsFirstTickOnTheGround) {
    BA1* agent = makeAgent<BA1>(true);
    Bird* bird = agent->getPuppet();
    bird->run();
    agent->tick(kFrame);
    EXPECT_TRUE(bird->isDisplayStanding());
    EXPECT_EQ(bird->getRunVX(), 5);
    EXPECT_EQ(bird->getFlyVX(), 3);
    EXPECT_FALSE(agent->isDone());

    land(bird);
    agent->tick(kFrame);
    EXPECT_EQ(bird->getRunVX(), 0);
    EXPECT_EQ(bird->getFlyVX(), 0);
    EXPECT_TRUE(agent->isDone());
    EXPECT_EQ(bird->getJumpCount(), 0) << "a stander never jumps";

    bird->setRunVX(2);
    agent->tick(kFrame);
    EXPECT_EQ(bird->getRunVX(), 2) << "only once";
    agent->refresh();
    agent->tick(kFrame);
    EXPECT_EQ(bird->getRunVX(), 0);
}

TEST_F(BirdAgentTest, ChaserJumpsOnlyWhileBelowItsTarget) {
    Bird* player = makeBird();
    GlobalData::shareGlobalData()->setCurrentBird(player);
    BA2* agent = makeAgent<BA2>();
    Bird* bird = agent->getPuppet();
    EXPECT_EQ(agent->getReferenceBird(), player);

    agent->tick(kFrame);
    EXPECT_TRUE(bird->isRunning()) << "a standing chaser starts running";
    EXPECT_EQ(bird->getJumpCount(), 0) << "same height: no tap";

    // Half a unit below the target is enough for a tap; equal height and 10 above give none.
    // Without a current bird there is no target, and the count stays at 1 even with the chaser at
    // height 0.
    bird->setPositionY(player->getPositionY() - 0.5f);
    agent->tick(kFrame);
    EXPECT_EQ(bird->getJumpCount(), 1);

    land(bird);
    bird->setPositionY(player->getPositionY() + 10);
    agent->tick(kFrame);
    EXPECT_EQ(bird->getJumpCount(), 1);

    GlobalData::shareGlobalData()->setCurrentBird(nullptr);
    bird->setPositionY(0);
    agent->tick(kFrame);
    EXPECT_EQ(bird->getJumpCount(), 1) << "nothing to chase";
}

// The sign of the timer tells the period: negative is moving, positive is standing, and each tick
// brings it one nearer to zero. Reaching zero starts the other period with a random length of 100
// to 300 ticks.
TEST_F(BirdAgentTest, StopAndGoAlternatesItsPeriods) {
    BA3* agent = makeAgent<BA3>();
    Bird* bird = agent->getPuppet();
    EXPECT_GE(agent->getTimer(), -300);
    EXPECT_LE(agent->getTimer(), -100);

    // From -2 the first tick leaves -1 and taps. The second reaches 0, so it draws a standing time
    // and stops the bird without a tap, even though the bird has landed.
    agent->setTimer(-2);
    agent->tick(kFrame);
    EXPECT_EQ(bird->getJumpCount(), 1) << "moving: taps";
    land(bird);
    agent->tick(kFrame);
    EXPECT_GE(agent->getTimer(), 100);
    EXPECT_LE(agent->getTimer(), 300);
    EXPECT_EQ(bird->getRunVX(), 0);
    EXPECT_EQ(bird->getFlyVX(), 0);
    EXPECT_EQ(bird->getJumpCount(), 1) << "the period change ends the tick";

    // From 2 the first tick stands still and the second ends the pause, which restores the speeds
    // 5 and 3 and starts the bird running.
    agent->setTimer(2);
    agent->tick(kFrame);
    EXPECT_TRUE(bird->isDisplayStanding());
    EXPECT_EQ(bird->getRunVX(), 0);
    agent->tick(kFrame);
    EXPECT_LE(agent->getTimer(), -100);
    EXPECT_EQ(bird->getRunVX(), 5);
    EXPECT_EQ(bird->getFlyVX(), 3);
    EXPECT_TRUE(bird->isRunning());

    // A timer set to exactly 0 still counts as moving, so the tick taps.
    agent->setTimer(0);
    agent->tick(kFrame);
    EXPECT_EQ(bird->getJumpCount(), 2);
    agent->setTimer(50);
    agent->refresh();
    EXPECT_LT(agent->getTimer(), 0);
}

// The first tick on the ground only marks the agent done. The 299 ticks after it spawn nothing and
// the 300th adds a bird at the spawner's position with its start level; the next one takes 300
// ticks again.
TEST_F(BirdAgentTest, SpawnerAddsABirdEvery300TicksAfterItFirstStood) {
    BA4* agent = makeAgent<BA4>(true);
    Bird* bird = agent->getPuppet();
    bird->setStartLevel(7);
    for (int i = 0; i < 50; ++i) {
        agent->tick(kFrame);
    }
    EXPECT_TRUE(host.spawns.empty()) << "nothing while in the air";

    land(bird);
    agent->tick(kFrame); // first tick on the ground
    EXPECT_TRUE(agent->isDone());
    for (int i = 1; i < 300; ++i) {
        agent->tick(kFrame);
    }
    EXPECT_TRUE(host.spawns.empty());
    agent->tick(kFrame);
    ASSERT_EQ(host.spawns.size(), 1u);
    EXPECT_EQ(host.spawns[0].point, bird->getPosition());
    EXPECT_EQ(host.spawns[0].level, 7);

    for (int i = 1; i < 300; ++i) {
        agent->tick(kFrame);
    }
    EXPECT_EQ(host.spawns.size(), 1u);
    agent->tick(kFrame);
    EXPECT_EQ(host.spawns.size(), 2u);

    agent->refresh();
    EXPECT_FALSE(agent->isDone());
    EXPECT_EQ(agent->getCountdown(), 300);
}

TEST_F(BirdAgentTest, TurretFiresFourWaysEverySecond) {
    BA5* agent = makeAgent<BA5>();
    Bird* bird = agent->getPuppet();
    bird->setPosition(200, 400);
    // Sixty ticks stay silent and the 61st fires the first four bullets. Another 60 ticks bring
    // the second volley, so there are eight after 121.
    for (int i = 0; i < 60; ++i) {
        agent->tick(kFrame);
    }
    EXPECT_TRUE(host.bullets.empty());
    agent->tick(kFrame);
    ASSERT_EQ(host.bullets.size(), 4u);
    const eng::Vec2 expected[] = {{-5, 0}, {5, 0}, {0, -5}, {0, 5}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(host.bullets[i]->getPosition(), eng::Vec2(200, 400));
        EXPECT_EQ(host.bullets[i]->getVelocity(), expected[i]);
    }
    for (int i = 0; i < 60; ++i) {
        agent->tick(kFrame);
    }
    EXPECT_EQ(host.bullets.size(), 8u);
}

TEST_F(BirdAgentTest, AgentOutlivesItsSceneMidAction) {
    eng::RefPtr<BirdAgent> agent = makeAgent<BirdAgent>();
    // The local RefPtr is now the agent's remaining holder on the test's side, so reset() below
    // really lets it go while the second tap, due after 1 s, is still waiting.
    agents.clear();
    Bird* bird = agent->getPuppet();
    agent->doubleclick(1.0f);
    step(1);
    // Taking the bird out of the scene stops its actions. The 120 frames that follow run past the
    // moment of the second tap, which would otherwise call into a released agent.
    bird->removeFromParent();
    agent.reset();
    step(120); // the stopped action must not reach a released agent
    SUCCEED();
}

TEST_F(BirdTest, MotherBirdIsA960SquareWithItsFlightEffect) {
    MumBird* mum = MumBird::create();
    layer->addChild(mum);
    EXPECT_EQ(mum->getWidth(), 960);
    EXPECT_EQ(mum->getHeight(), 960);
    EXPECT_EQ(mum->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    ASSERT_NE(mum->getEffect(), nullptr);
    EXPECT_EQ(mum->getEffect()->getPosition(), eng::Vec2(480, 480));
    // The flight effect is one child, so the count must fall by exactly one, and the getter must
    // give null so that a second call finds nothing to remove.
    size_t children = mum->getChildrenCount();
    mum->destroyAnimations();
    EXPECT_EQ(mum->getEffect(), nullptr);
    EXPECT_EQ(mum->getChildrenCount(), children - 1);
    mum->destroyAnimations(); // a second time does nothing
}

} // namespace

namespace {

TEST_F(BirdAgentTest, BirdsAndAgentsLeaveNothingBehind) {
    // One round makes 12 birds, six with a plain agent and six with BA4, and starts a second
    // uniform, a blink, a freeze, a track and a double tap on each. It clears them while those are
    // under way, and 120 frames let leftover effects end.
    auto round = [&] {
        for (int i = 0; i < 12; ++i) {
            BirdAgent* agent = i % 2 ? static_cast<BirdAgent*>(makeAgent<BA4>()) : makeAgent<BirdAgent>();
            Bird* bird = agent->getPuppet();
            bird->initAlterAnimation(100303);
            bird->damaged();
            bird->freezee();
            bird->displayTrackEffect(false);
            agent->doubleclick(0.5f);
        }
        step(10);
        for (auto& agent : agents) {
            agent->getPuppet()->destroyAnimations();
            agent->getPuppet()->removeFromParent();
        }
        agents.clear();
        host.bullets.clear();
        step(120);
    };
    round(); // fills the picture and frame caches
    // Counts are taken after a full round because pictures and frames loaded the first time stay
    // cached. A second identical round must return to the same totals; any rise is an object that
    // nobody released.
    long refs = eng::Ref::liveCount();
    long nodes = eng::Node::liveNodeCount();
    round();
    EXPECT_EQ(eng::Ref::liveCount(), refs);
    EXPECT_EQ(eng::Node::liveNodeCount(), nodes);
}

} // namespace
