/*
 * Checks how actions behave over time at 60 steps a second: where they end, on which frame their
 * callbacks run, and what happens when a node is paused, outside the scene or removed while they
 * run. A test gives a node an action, moves time on with step and then reads the node, so the step
 * counts are durations times 60. End states are mostly compared exactly, since the last step has
 * to land on the target and not merely near it.
 */
#include "EngineTestSupport.h"

#include "engine/Action.h"
#include "engine/Node.h"

#include <vector>

using namespace eng;

class ActionTest : public EngineTest {
protected:
    // The node goes into the scene straight away, because actions on a node outside it do not
    // advance.
    Node* addNode(Vec2 at = {}) {
        Node* n = Node::create();
        n->setPosition(at);
        scene->addChild(n);
        return n;
    }
};

TEST_F(ActionTest, OneSecondMoveEndsExactlyAtFrame60OnItsEndPosition) {
    Node* n = addNode({0.1f, 0.3f});
    n->runAction(MoveBy::create(1.0f, {100.7f, -33.3f}));
    // One frame short of the second: the action must still be running and the node not yet at its
    // goal, so rounding in the summed frame times may not end it early.
    step(59);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_NE(n->getPosition(), Vec2(0.1f + 100.7f, 0.3f - 33.3f));
    step(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // The expected values are the same float sums of start and offset, so equality holds only if
    // the end is set from them and not built up from 60 small moves.
    EXPECT_EQ(n->getPosition(), Vec2(0.1f + 100.7f, 0.3f - 33.3f));

    n->runAction(MoveTo::create(0.5f, {7, 9}));
    step(30);
    EXPECT_EQ(n->getPosition(), Vec2(7, 9));
}

TEST_F(ActionTest, SequenceRunsItsCallbacksAtTheFramesTheDelaysName) {
    Node* n = addNode();
    std::vector<uint64_t> calls;
    n->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back(frame()); }),
                                   MoveBy::create(0.25f, {10, 0}), CallFunc::create([&] { calls.push_back(frame()); }),
                                   DelayTime::create(2.0f), CallFunc::create([&] { calls.push_back(frame()); })}));
    step(200);
    // 0.5 s is frame 30, another 0.25 s makes 45 and another 2 s makes 165. Three entries after
    // 200 steps also show that no callback ran twice.
    EXPECT_EQ(calls, (std::vector<uint64_t>{30, 45, 165}));
    EXPECT_EQ(n->getPositionX(), 10);
}

TEST_F(ActionTest, RepeatAndRepeatForeverCarryTimeAcrossRounds) {
    Node* n = addNode();
    int rounds = 0;
    n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; })}), 5));
    // A round of 0.1 s takes 6 frames, so the fourth ends at frame 24 and the fifth at 30; frame
    // 29 must still show four.
    step(29);
    EXPECT_EQ(rounds, 4);
    step(1);
    EXPECT_EQ(rounds, 5);
    step(60);
    EXPECT_EQ(rounds, 5);

    int ticks = 0;
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++ticks; })})));
    step(600);
    // 600 frames hold 40 rounds of 15. If the time left over at the end of a round were dropped,
    // the rounds would slip later and the count could fall short.
    EXPECT_EQ(ticks, 40);
}

TEST_F(ActionTest, SpawnEndsWithItsLongestAction) {
    Node* n = addNode();
    n->runAction(Spawn::create({MoveBy::create(0.5f, {50, 0}), ScaleTo::create(1.0f, 2.0f), FadeTo::create(0.25f, 0)}));
    step(30);
    EXPECT_EQ(n->getPositionX(), 50);
    EXPECT_EQ(n->getOpacity(), 0);
    // The move and the fade are finished, but the spawn counts as one running action until the
    // scale ends at frame 60.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    step(30);
    EXPECT_EQ(n->getScaleX(), 2.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EveryKindReachesItsExactEndState) {
    // One row per kind of action: make builds it when its turn comes, and check reads the node
    // afterwards. The name appears in the trace if a check fails.
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        std::function<void(Node*)> check;
    };
    // Some end states are less plain than others. Rotating to 270 is expected to finish at -90,
    // the same angle reached the shorter way round. A bezier ends on the last of its three points,
    // and a blink must leave the node visible.
    std::vector<Case> cases = {
        {"ease in", [] { return EaseIn(MoveBy::create(0.4f, {3, 4}), 2); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(3, 4)); }},
        {"ease out", [] { return EaseOut(MoveTo::create(0.4f, {-3, 8}), 1.5f); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-3, 8)); }},
        {"exponential out", [] { return EaseExponentialOut(MoveBy::create(1.5f, {0, -250})); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, -250)); }},
        {"in out", [] { return EaseInOut(ScaleTo::create(0.3f, 1.2f, 0.8f), 2); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 1.2f);
             EXPECT_EQ(n->getScaleY(), 0.8f);
         }},
        {"bezier to", [] { return BezierTo::create(1, {{0, 0}, {0, 400}, {20, -800}}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(20, -800)); }},
        {"bezier by", [] { return BezierBy::create(1, {{5, 5}, {10, 20}, {30, 40}}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(30, 40)); }},
        {"rotate by", [] { return RotateBy::create(5, 180); }, [](Node* n) { EXPECT_EQ(n->getRotation(), 180); }},
        {"rotate to", [] { return RotateTo::create(1, 270); }, [](Node* n) { EXPECT_EQ(n->getRotation(), -90); }},
        {"fade out", [] { return FadeOut::create(0.3f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"tint", [] { return TintTo::create(0.2f, {166, 166, 166}); },
         [](Node* n) { EXPECT_EQ(n->getColor(), (Color3B{166, 166, 166})); }},
        {"blink keeps visibility", [] { return Blink::create(2, 20); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"scale by", [] { return ScaleBy::create(0.5f, 3); }, [](Node* n) { EXPECT_EQ(n->getScaleX(), 3); }},
        {"jump by", [] { return JumpBy::create(0.5f, {10, 0}, 40, 2); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        FiniteTimeAction* a = c.make();
        n->runAction(a);
        // The half rounds to the nearest frame, as the cast alone would cut a product like 17.9999
        // down to 17. A duration of 0.3 s gives 18 steps and one of 1.5 s gives 90.
        step(int(a->getDuration() * 60 + 0.5f));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        c.check(n);
    }
}

TEST_F(ActionTest, PausedNodeHoldsItsActionsUntilResumed) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1, {60, 0}));
    step(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    n->pauseSchedulerAndActions();
    // Far more than the 30 frames the move still needs, so it would end here if the pause did not
    // hold it.
    step(100);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    n->resumeSchedulerAndActions();
    // Makes 59 frames of running time, with the pause left out, so the move may not be complete
    // until the next step.
    step(29);
    EXPECT_LT(n->getPositionX(), 60);
    step(1);
    EXPECT_EQ(n->getPositionX(), 60);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitForItToEnter) {
    Node* n = Node::create();
    n->runAction(MoveBy::create(0.5f, {10, 0}));
    // Longer than the whole move, yet none of this time may count: the node still needs its full
    // 30 frames once it is in the scene.
    step(60);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    step(30);
    EXPECT_EQ(n->getPositionX(), 10);
}

TEST_F(ActionTest, NodeRemovingItselfFromItsOwnCallbackIsSafe) {
    // Counted before either node exists, so the comparison at the end shows that both the node and
    // its child were freed.
    long before = Node::liveNodeCount();
    Node* n = addNode();
    Node* child = Node::create();
    n->addChild(child);
    // An endless action on the child, which the removal of its parent has to clean up too.
    child->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    bool after = false;
    n->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([n] { n->removeFromParent(); }),
                                   CallFunc::create([&] { after = true; })}));
    step(6);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Gives the rest of the sequence a chance to run if it had not been stopped. The node must not
    // be touched from here on, as it may already be gone.
    step(2);
    EXPECT_FALSE(after); // cleanup stopped the rest of the sequence
    EXPECT_EQ(Node::liveNodeCount(), before);
}

TEST_F(ActionTest, StoppingAnActionFromInsideItsSequenceIsSafe) {
    Node* n = addNode();
    // The callback has no duration, so it stops the sequence while that sequence is itself being
    // stepped. The move behind it must then not start, even in the 70 frames given to it.
    Action* seq = Sequence::create({CallFunc::create([n] { n->stopAllActions(); }), MoveBy::create(1, {10, 0})});
    n->runAction(seq);
    step(70);
    EXPECT_EQ(n->getPositionX(), 0);
}

TEST_F(ActionTest, ActionTagsFindAndStop) {
    Node* n = addNode();
    Action* a = MoveBy::create(1, {10, 0});
    a->setTag(7);
    n->runAction(a);
    EXPECT_EQ(n->getActionByTag(7), a);
    // Stopped before the first step, so the node must not have moved at all. The pointer is not
    // used again after this.
    n->stopActionByTag(7);
    step(60);
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
}
