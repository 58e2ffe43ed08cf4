/*
 * Checks what a RoleAnimationLayer does when an animation sequence ends. run(type) picks a
 * sequence whose end may repeat it, start another one, call the bird, post a notification or
 * remove nodes. The playEffect family switches to effect mode, where the end removes the layer,
 * holds it or loops. The tests advance the scene one frame at a time, 60 to the second, and
 * compare the frame stamps recorded by RoleAnimationTest, so an end that comes one step early or
 * late is noticed.
 */
#include "RoleAnimationTestSupport.h"

#include "engine/Log.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// One run type and what its end must cause. birdHears and posts hold bare names to which the test
// adds the frame stamp; an empty string means that nothing may arrive.
struct RunCase {
    int type;
    const char* record;
    const char* sequence;
    int frames;           // the sequence's length in steps
    const char* thenRuns; // what plays after the end ("" for nothing)
    const char* birdHears;
    const char* posts;
};

// Types 9, 10 and 14 end by removing nodes, which would break the check that the layer stays in
// the scene, so they are tested further down. Types 1 and 7 share "jump1" but report differently,
// and 13 plays once the "action" that 8 repeats.
const RunCase kRunCases[] = {
    {0, "bird_fly", "fly", 30, "fly", "", ""},
    {1, "bird_jump1", "jump1", 30, "", "jump1", ""},
    {2, "bird_jump2", "jump2", 30, "", "jump2", ""},
    {3, "bird_run", "run", 30, "run", "", ""},
    {4, "bird_drop", "drop", 30, "drop", "", ""},
    {5, "bird_hit", "hit", 30, "", "hit", ""},
    {6, "bird_stand", "stand", 30, "stand", "", ""},
    {7, "bird_cool_jump", "jump1", 30, "", "coolJump", ""},
    {8, "boss_action", "action", 30, "action", "", ""},
    {13, "boss_action_once", "action", 30, "", "", ""},
    {18, "cannon_fire", "cannon_fire", 30, "cannon_stand", "", ""},
    {19, "cannon_stand", "cannon_stand", 15, "cannon_stand", "", ""},
    {20, "cannon_broken", "cannon_broken", 30, "cannon_broken", "", ""},
    {21, "cannon_open", "cannon_open", 30, "", "", "switch_cannon"},
    {22, "splash_action", "action", 30, "action", "", ""},
    {23, "story_win_action_loop", "action", 30, "action", "", ""},
    {24, "stage_bottom_happy", "action", 30, "action", "", ""},
};

} // namespace

TEST_F(RoleAnimationTest, EachRunTypePlaysItsSequenceAndDecidesWhatFollowsOnTheLastStep) {
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        bird.calls.clear();
        posted.clear();
        RoleAnimationLayer* layer = figure();
        ASSERT_NE(layer, nullptr);
        // Before the first run() a figure reports the unbound type and a placeholder record name.
        EXPECT_EQ(layer->getRunType(), RoleAnimationLayer::kUnboundRunType);
        EXPECT_STREQ(layer->getRecordName(), "unknown_clip");

        layer->run(c.type);
        EXPECT_EQ(layer->getRunType(), c.type);
        EXPECT_STREQ(layer->getRecordName(), c.record);
        EXPECT_EQ(running(layer), c.sequence);
        uint64_t start = frame();
        // Stops one step short of the end, step 29 of 30 for type 1, to show that nothing is
        // reported early.
        step(c.frames - 1);
        EXPECT_THAT(bird.calls, IsEmpty());
        EXPECT_EQ(running(layer), c.sequence);
        step(1);
        // A 30-step run started at frame 100 must be stamped "@130"; for type 1 the bird then
        // holds "jump1@130".
        std::string end = "@" + std::to_string(start + uint64_t(c.frames));
        EXPECT_EQ(running(layer), c.thenRuns);
        EXPECT_EQ(bird.calls,
                  *c.birdHears ? std::vector<std::string>{c.birdHears + end} : std::vector<std::string>{});
        // "action" also carries the "story_lines_pause" call-back half-way through.
        std::vector<std::string> notes;
        for (const std::string& p : posted) {
            // rfind() at position 0 tests for a prefix, so "oped_pause@115" is dropped whatever
            // its frame.
            if (p.rfind("oped_pause", 0) != 0) {
                notes.push_back(p);
            }
        }
        EXPECT_EQ(notes, *c.posts ? std::vector<std::string>{c.posts + end} : std::vector<std::string>{});
        EXPECT_EQ(layer->getParent(), scene);
        // Takes the figure out, so a repeating one cannot add calls or notes to the next case.
        layer->removeFromParent();
    }
}

// Once "cannon_fire" has ended, "cannon_stand" must start again every 15 steps, at steps 30, 45,
// 60 and 75 of the test. Zero elapsed time at the top of each pass shows a true restart. The
// follow-up leaves run type and record name as run(18) set them.
TEST_F(RoleAnimationTest, ACannonFiresOnceAndThenStandsOverAndOver) {
    RoleAnimationLayer* cannon = figure();
    ASSERT_NE(cannon, nullptr);
    cannon->run(18);
    step(30);
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE(cycle);
        EXPECT_EQ(running(cannon), "cannon_stand");
        EXPECT_DOUBLE_EQ(cannon->getAnimationManager()->getElapsed(), 0);
        step(15);
    }
    EXPECT_EQ(cannon->getRunType(), 18);
    EXPECT_STREQ(cannon->getRecordName(), "cannon_fire");
}

// An unknown type replaces the stored type but neither the record name nor the running sequence.
// "stand" therefore plays out its 30 steps, 10 before the call and 20 after it, and its end is
// then decided by the new type.
TEST_F(RoleAnimationTest, AnUnknownTypeIsLoggedWithTheOldRecordNameAndPlaysNothingNew) {
    RoleAnimationLayer* layer = figure();
    ASSERT_NE(layer, nullptr);
    layer->run(6);
    step(10);
    eng::LogCapture log;
    layer->run(30);
    EXPECT_THAT(log.lines(), ElementsAre("No animation type : 30, type_record : bird_stand"));
    EXPECT_EQ(layer->getRunType(), 30);
    EXPECT_EQ(running(layer), "stand");
    EXPECT_NEAR(layer->getAnimationManager()->getElapsed(), 10.0 / 60, 1e-6); // not restarted
    step(20);
    EXPECT_EQ(running(layer), ""); // "stand" ended and type 30 repeats nothing
    step(60);
    EXPECT_EQ(running(layer), "");
    EXPECT_EQ(layer->getParent(), scene);
}

TEST_F(RoleAnimationTest, EffectsGoAwayStayOnTheirLastFrameOrLoop) {
    enum class Mode { Once, StopEnd, Circle };
    // kind selects the first sequence: 0 is "effect", 1 the shorter "die" and 2 "action". thenRuns
    // is compared only for layers that stay.
    struct Case {
        Mode mode;
        int kind;
        int frames; // of the first sequence
        bool stays;
        const char* thenRuns;
    } cases[] = {
        {Mode::Once, 0, 30, false, ""},
        {Mode::StopEnd, 0, 30, true, ""},
        {Mode::Circle, 0, 30, true, "effect"},
        {Mode::Circle, 1, 15, true, "effect"}, // a looping "die" carries on with "effect"
        {Mode::Circle, 2, 30, true, "action"},
        {Mode::Once, 1, 15, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(int(c.mode)) + " kind " + std::to_string(c.kind));
        RoleAnimationLayer* layer = figure();
        ASSERT_NE(layer, nullptr);
        // A one-shot effect leaves the scene inside step(), and the checks after that still read
        // the layer.
        eng::RefPtr<RoleAnimationLayer> keep(layer);
        eng::Node* body = layer->getChildByName("body");
        switch (c.mode) {
        case Mode::Once:
            layer->playEffect(c.kind);
            break;
        case Mode::StopEnd:
            layer->playEffectStopEnd(c.kind);
            break;
        case Mode::Circle:
            layer->playCircleEffect(c.kind);
            break;
        }
        EXPECT_TRUE(layer->isEffectMode());
        step(c.frames - 1);
        EXPECT_EQ(layer->getParent(), scene);
        step(1);
        EXPECT_EQ(layer->getParent() == scene, c.stays);
        EXPECT_EQ(layer->isDestroyed(), !c.stays);
        if (c.stays) {
            EXPECT_EQ(running(layer), c.thenRuns);
        }
        if (c.mode == Mode::StopEnd) {
            EXPECT_EQ(body->getOpacity(), 0); // the last frame of "effect"
            // Waits two more sequence lengths, since a held layer must not be removed later
            // either.
            step(60);
            EXPECT_EQ(layer->getParent(), scene);
        }
        if (c.mode == Mode::Circle) {
            // Both looping sequences last 30 steps, so each pass ends just after a restart; a loop
            // that stopped would read "" here.
            for (int cycle = 0; cycle < 3; ++cycle) {
                step(30);
                EXPECT_EQ(running(layer), c.thenRuns);
            }
        }
        layer->removeFromParent();
    }
}

TEST_F(RoleAnimationTest, AnEffectKindOutsideTheTableStartsNothing) {
    eng::RefPtr<RoleAnimationLayer> layer = figure();
    ASSERT_NE(layer, nullptr);
    layer->run(6);
    // Kind 5 has no sequence, yet the call still turns effect mode on. The "stand" from run(6)
    // goes on, and its end no longer repeats it as type 6 would.
    layer->playEffect(5);
    EXPECT_TRUE(layer->isEffectMode());
    EXPECT_EQ(running(layer), "stand");
    step(30);
    // Effect mode rules the end now: not looping, so the layer goes.
    EXPECT_EQ(layer->getParent(), nullptr);
}

// destroy() works once: the flag stays set, so a layer that was given a new parent is not removed
// by a second call. The 60 steps at the end would fit "stand" twice, and they must not take the
// layer away either.
TEST_F(RoleAnimationTest, OnlyTheFirstDestroyActs) {
    RoleAnimationLayer* layer = figure();
    ASSERT_NE(layer, nullptr);
    eng::RefPtr<RoleAnimationLayer> keep(layer);
    layer->run(6);
    layer->destroy();
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_TRUE(layer->isDestroyed());
    eng::Node* other = eng::Node::create();
    scene->addChild(other);
    other->addChild(layer);
    layer->destroy();
    EXPECT_EQ(layer->getParent(), other);
    step(60);
    EXPECT_EQ(layer->getParent(), other);
}

TEST_F(RoleAnimationTest, OpeningsRemoveTheirGrandparentAndStoryWinRemovesItself) {
    struct Case {
        int type;
        const char* posts;
    } cases[] = {{9, "stage_op_skip"}, {10, "oped_skip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        posted.clear();
        // The tree is scene, holder, parent, layer. The end of the opening cuts holder from the
        // scene and leaves the links below it as they are.
        eng::Node* holder = eng::Node::create();
        eng::Node* parent = eng::Node::create();
        scene->addChild(holder);
        holder->addChild(parent);
        RoleAnimationLayer* layer = figure();
        ASSERT_NE(layer, nullptr);
        // These references keep the detached branch alive for the checks made after its removal.
        eng::RefPtr<eng::Node> keepHolder(holder);
        eng::RefPtr<eng::Node> keepLayer(layer);
        // figure() puts the layer straight under the scene; it has to move below parent for holder
        // to be its grandparent.
        layer->removeFromParent();
        parent->addChild(layer);
        layer->run(c.type);
        step(30);
        EXPECT_EQ(holder->getParent(), nullptr);
        EXPECT_EQ(parent->getParent(), holder);
        EXPECT_EQ(layer->getParent(), parent);
        // The pause note comes at step 15 of 30, so it stands first and 15 frames before the skip
        // note.
        EXPECT_THAT(posted, ElementsAre("oped_pause@" + std::to_string(frame() - 15),
                                        std::string(c.posts) + "@" + std::to_string(frame())));
        // The layer is still alive here, so its completion call-back must be gone or a later end
        // could act again.
        EXPECT_FALSE(layer->getAnimationManager()->hasAnimationCompletedCallback());
    }

    posted.clear();
    eng::RefPtr<RoleAnimationLayer> story = figure();
    ASSERT_NE(story, nullptr);
    story->run(14);
    step(30);
    // Only the last note is compared, as a half-way pause note may come before it.
    EXPECT_EQ(posted.back(), "story010_End_Loop@" + std::to_string(frame()));
    EXPECT_EQ(story->getParent(), nullptr);
}

TEST_F(RoleAnimationTest, TheTrackPointIsFoundInTheWorld) {
    RoleAnimationLayer* layer = figure();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getTrack(), nullptr);
    eng::Node* holder = eng::Node::create();
    holder->setPosition(100, 200);
    scene->addChild(holder);
    layer->removeFromParent();
    holder->addChild(layer);
    layer->setPosition(10, 20);
    // Holder (100, 200) plus layer (10, 20) gives (110, 220); the remaining (48, 8) is the track's
    // offset inside the figure.
    EXPECT_EQ(layer->getTrackWorldPosition(), eng::Vec2(158, 228));

    // A track of the wrong kind stays empty: the layer's own position is used.
    eng::LogCapture log;
    RoleAnimationLayer* spark = AnimationUtil::shareAnimationUtil()->createEffect("spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getTrack(), nullptr);
    EXPECT_TRUE(log.contains("member \"track\" is not a sprite"));
    // One load gives both messages: the layer turns the node down, and the member is then reported
    // as not taken.
    EXPECT_TRUE(log.contains("material/effects/spark.ccbi:3: member \"track\" not taken by the root"));
    holder->addChild(spark);
    spark->setPosition(1, 2);
    // With no track the sum is just holder plus layer: 100 + 1 and 200 + 2.
    EXPECT_EQ(spark->getTrackWorldPosition(), eng::Vec2(101, 202));
}

TEST_F(RoleAnimationTest, BindingAManagerAgainStartsFromAClearState) {
    RoleAnimationLayer* layer = figure();
    ASSERT_NE(layer, nullptr);
    layer->playCircleEffect(2);
    // run() does not leave effect mode, so without the reset below the later jump would still end
    // as an effect.
    layer->run(3);
    EXPECT_TRUE(layer->isEffectMode());
    layer->setAnimationManager(layer->getAnimationManager());
    EXPECT_FALSE(layer->isEffectMode());
    EXPECT_EQ(layer->getRunType(), RoleAnimationLayer::kUnboundRunType);
    EXPECT_STREQ(layer->getRecordName(), "unknown_clip");
    // With effect mode cleared, the end goes to the bird again and the layer stays in the scene.
    layer->run(1);
    step(30);
    EXPECT_THAT(bird.calls, ElementsAre("jump1@" + std::to_string(frame())));
    EXPECT_EQ(layer->getParent(), scene);
}
