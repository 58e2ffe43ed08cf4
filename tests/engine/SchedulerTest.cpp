/*
 * Drives node timers and per-frame updates by stepping the engine, then compares the frame numbers
 * or call counts that the callbacks recorded. Sixty steps make one second, so an expected frame is
 * the delay in seconds times 60. The callbacks write to locals captured by reference, so those
 * locals have to outlive the last step of their test. The last test reads the director's clock
 * instead of a timer.
 */
#include "EngineTestSupport.h"

#include "engine/Node.h"

#include <string>
#include <vector>

using namespace eng;

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, IntervalTimersFireOnExactFrames) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<uint64_t> tenth, once, thrice;
    n->schedule([&](float) { tenth.push_back(frame()); }, "tenth", 0.1f);
    n->scheduleOnce([&](float) { once.push_back(frame()); }, "once", 2.0f);
    // A repeat count of 2 gives three calls: one after the 1 s delay, at frame 60, then two more
    // at 30-frame intervals.
    n->schedule([&](float) { thrice.push_back(frame()); }, "thrice", 0.5f, 2, 1.0f);
    step(200);
    ASSERT_GE(tenth.size(), 3u);
    EXPECT_EQ(tenth[0], 6u);
    EXPECT_EQ(tenth[1], 12u);
    // 200 steps hold 33 whole periods of 6 frames, the last ending at frame 198.
    EXPECT_EQ(tenth.size(), 33u);
    EXPECT_EQ(once, (std::vector<uint64_t>{120}));
    EXPECT_EQ(thrice, (std::vector<uint64_t>{60, 90, 120}));
    EXPECT_FALSE(n->isScheduled("once"));
    EXPECT_TRUE(n->isScheduled("tenth"));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderOfScheduling) {
    std::vector<std::string> order;
    struct Named : Node {
        std::string name;
        std::vector<std::string>* out = nullptr;
        void update(float) override { out->push_back(name); }
    };
    auto make = [&](const char* name, int priority) {
        auto* n = new Named();
        n->init();
        n->autorelease();
        n->name = name;
        n->out = &order;
        scene->addChild(n);
        n->scheduleUpdateWithPriority(priority);
    };
    make("b0", 0);
    make("a5", 5);
    make("c-1", -1);
    make("d0", 0);
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"c-1", "b0", "d0", "a5"}));
}

TEST_F(SchedulerTest, UnschedulingFromInsideItsOwnCallbackIsSafe) {
    long before = Node::liveNodeCount();
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->schedule(
        [&, n](float) {
            ++calls;
            n->unschedule("tick");
            // The node can lose its last owner here while its own callback is still running, so it
            // has to survive until the call returns and still be freed within the five steps.
            n->removeFromParent();
        },
        "tick");
    step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Node::liveNodeCount(), before);
}

TEST_F(SchedulerTest, ReschedulingTheSameKeyFromItsLastCallKeepsTheNewTimer) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<uint64_t> fired;
    // Held in a named variable so that it can schedule itself again. The old timer is still
    // finishing when the new one takes its key; clearing the key afterwards would end the chain at
    // frame 6.
    std::function<void(float)> next = [&](float) {
        fired.push_back(frame());
        if (fired.size() < 3) {
            n->scheduleOnce(next, "step", 0.1f);
        }
    };
    n->scheduleOnce(next, "step", 0.1f);
    step(60);
    EXPECT_EQ(fired, (std::vector<uint64_t>{6, 12, 18}));
}

TEST_F(SchedulerTest, PausedTargetsSkipFramesAndResume) {
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, "count");
    step(10);
    n->pauseSchedulerAndActions();
    step(10);
    n->resumeSchedulerAndActions();
    step(10);
    EXPECT_EQ(calls, 20);
}

TEST_F(SchedulerTest, StoppedLoopFreezesTheClock) {
    auto* d = Director::getInstance();
    d->setClockEpochMs(1000);
    step(60);
    // 60 steps add 1000 ms to the epoch of 1000; later, 6 steps add 100 ms.
    EXPECT_DOUBLE_EQ(d->nowMs(), 2000);
    d->stopAnimation();
    step(60);
    EXPECT_DOUBLE_EQ(d->nowMs(), 2000);
    d->startAnimation();
    step(6);
    EXPECT_DOUBLE_EQ(d->nowMs(), 2100);
}
