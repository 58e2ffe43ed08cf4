/*
 * Plays the sequences of one layout file on a small tree and checks property values, callbacks,
 * sounds and chaining at exact steps. At 60 steps a second "walk" lasts 30 steps, "hit" 15 and
 * "blink" 6, and the file chains "hit" to "walk". The fixture loads the tree, puts it in the scene
 * and logs completions as name@frame, so one list shows both what ended and when. Tests hook into
 * completion through onEnd and into the middle of "walk" through the root's own callback.
 */
#include "LayoutTestSupport.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Sprite.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class AnimationManagerTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        root = dynamic_cast<TestRoot*>(read("timeline.ccbi"));
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        // The manager comes from the reader, so the layout has to be read first.
        manager = reader->getAnimationManager();
        body = static_cast<eng::Sprite*>(root->getChildByName("body"));
        wing = root->getChildByName("wing");
        manager->setAnimationCompletedCallback(root, [this](const std::string& name) {
            // Logged before the hook runs, so the entry is there even when the hook starts another
            // sequence or removes the root.
            ends.push_back(name + "@" + std::to_string(frame()));
            if (onEnd) {
                onEnd(name);
            }
        });
        audio()->clearEvents();
        // The switch is static and so shared by every manager. It is set here and again in
        // TearDown, so that a test that turns sound off cannot affect the next one.
        eng::AnimationManager::setSoundEnabled(true);
    }
    void TearDown() override {
        eng::AnimationManager::setSoundEnabled(true);
        LayoutTest::TearDown();
    }
    static eng::RecordingAudio* audio() { return dynamic_cast<eng::RecordingAudio*>(eng::Audio::get()); }
    eng::SpriteFrame* frameNamed(const char* name) const {
        return eng::SpriteFrameCache::getInstance()->spriteFrameByName(name);
    }

    TestRoot* root = nullptr;
    eng::AnimationManager* manager = nullptr;
    eng::Sprite* body = nullptr;
    eng::Node* wing = nullptr;
    std::vector<std::string> ends;
    std::function<void(const std::string&)> onEnd;
};

} // namespace

TEST_F(AnimationManagerTest, ASequenceEndsOnTheExactStepOfItsDurationAtItsLastKeys) {
    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("walk"));
    EXPECT_EQ(manager->getRunningSequenceName(), "walk");
    step(15);
    // Halfway through, the position is half of its final (60, 30).
    EXPECT_NEAR(body->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(body->getPositionY(), 15, 1e-3);
    EXPECT_EQ(body->getDisplayFrame(), frameNamed("right.png")); // frames step at their key
    EXPECT_FALSE(wing->isVisible());
    EXPECT_EQ(root->halfwayCalls, 1);
    EXPECT_EQ(root->lastSender, root);
    // This makes 29 steps, one short of the end, and pins down that the sequence does not finish
    // early.
    step(14);
    EXPECT_TRUE(ends.empty());
    step(1);
    EXPECT_THAT(ends, ElementsAre("walk@30"));
    EXPECT_EQ(body->getPosition(), eng::Vec2(60, 30));
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "walk");
    step(60);
    EXPECT_EQ(ends.size(), 1u); // never repeats by itself
    EXPECT_EQ(root->halfwayCalls, 1);
}

TEST_F(AnimationManagerTest, KeysFollowTheirEaseAndStartingPutsTrackedPropertiesAtTheirFirstKey) {
    step(1);
    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("hit"));
    // At once: first keys.
    EXPECT_EQ(wing->getOpacity(), 0);
    EXPECT_FLOAT_EQ(body->getScaleX(), 1);
    EXPECT_FLOAT_EQ(body->getRotation(), 90); // a first key after 0 holds from the start
    step(3);                                  // 0.05 s
    EXPECT_EQ(wing->getOpacity(), 0);         // "instant" holds until the next key
    float f = eng::easeValue(eng::EaseKind::In, 0.2f, 3);
    // 0.05 s is a fifth of the 0.25 s of "hit". Width grows from 1 to 2 and height from 1 to 3,
    // both along the same eased fraction.
    EXPECT_NEAR(body->getScaleX(), 1 + 1 * f, 1e-4);
    EXPECT_NEAR(body->getScaleY(), 1 + 2 * f, 1e-4);
    EXPECT_LT(f, 0.2f); // eased in, so behind a straight line
    // Colour runs in a straight line here: a fifth of (200, 100, 50) is (40, 20, 10).
    EXPECT_EQ(body->getColor(), (eng::Color3B{40, 20, 10}));
    step(6); // 0.15 s
    // Progress counts from the first rotation key and not from the start of the sequence, so it is
    // 0.5 at this point, where 0.15 / 0.25 would give 0.6.
    EXPECT_NEAR(body->getRotation(), 90 + 90 * eng::easeValue(eng::EaseKind::BounceOut, 0.5f, 2), 1e-3);
    // At the end, before "hit" hands over to its chain: the last keys.
    int opacity = -1;
    float rotation = -1;
    eng::Color3B color;
    // The values are read inside the callback because the same step goes on to start "walk", which
    // puts these properties back to the file's values before step returns.
    onEnd = [&](const std::string&) {
        opacity = wing->getOpacity();
        rotation = body->getRotation();
        color = body->getColor();
    };
    step(6);
    EXPECT_EQ(opacity, 100);
    EXPECT_FLOAT_EQ(rotation, 180);
    EXPECT_EQ(color, (eng::Color3B{200, 100, 50}));
}

TEST_F(AnimationManagerTest, WhatOnlyOtherSequencesAnimateReturnsToTheTreeValue) {
    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("hit"));
    step(15);
    EXPECT_EQ(ends, std::vector<std::string>{"hit@15"});
    ASSERT_EQ(manager->getRunningSequenceName(), "walk"); // chained
    // "walk" does not animate these: back to the file's values.
    EXPECT_EQ(wing->getOpacity(), 200);
    EXPECT_FLOAT_EQ(body->getScaleX(), 1);
    EXPECT_FLOAT_EQ(body->getRotation(), 0);
    EXPECT_EQ(body->getColor(), (eng::Color3B{255, 255, 255}));
    EXPECT_EQ(body->getDisplayFrame(), frameNamed("left.png"));
    step(30);
    // The chained sequence starts on the very step the first one ends, so no frame is lost: 15 +
    // 30 = 45.
    EXPECT_THAT(ends, ElementsAre("hit@15", "walk@45"));
}

TEST_F(AnimationManagerTest, AChainWaitsForTheCompletionCallbackWhichMayStartSomethingElse) {
    onEnd = [this](const std::string& name) {
        if (name == "hit") {
            // Starting a sequence here takes the place of the chain from "hit" to "walk", so
            // "walk" must not start and replace "blink".
            manager->runAnimationsForSequenceNamed("blink");
        }
    };
    manager->runAnimationsForSequenceNamed("hit");
    step(15);
    EXPECT_EQ(manager->getRunningSequenceName(), "blink");
    step(6);
    EXPECT_THAT(ends, ElementsAre("hit@15", "blink@21"));

    // chain() set in code: the same rule.
    onEnd = nullptr;
    ASSERT_TRUE(manager->chain("blink", "hit"));
    // An unknown target is refused and leaves the chain set just above in force, as the last check
    // shows.
    EXPECT_FALSE(manager->chain("blink", "nothing"));
    manager->runAnimationsForSequenceNamed("blink");
    step(6);
    EXPECT_EQ(manager->getRunningSequenceName(), "hit");
}

TEST_F(AnimationManagerTest, SoundsPlayAtTheirTimeOnlyWhileSoundIsOn) {
    manager->runAnimationsForSequenceNamed("walk");
    step(29);
    EXPECT_EQ(audio()->timesPlayed("sounds/step.wav"), 0);
    // The sound sits at the very end of the sequence, so it has to be played on the final step
    // before the sequence closes.
    step(1);
    EXPECT_EQ(audio()->timesPlayed("sounds/step.wav"), 1);
    eng::AnimationManager::setSoundEnabled(false);
    manager->runAnimationsForSequenceNamed("walk");
    step(30);
    EXPECT_EQ(audio()->timesPlayed("sounds/step.wav"), 1);
    // Muting drops only the sound; the second run still completes.
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(AnimationManagerTest, AnUnknownNameIsReportedAndLeavesTheRunningSequenceAlone) {
    manager->runAnimationsForSequenceNamed("walk");
    step(10);
    eng::LogCapture log;
    EXPECT_FALSE(manager->runAnimationsForSequenceNamed("dance"));
    EXPECT_TRUE(log.contains("timeline.ccbi:2: no sequence named \"dance\""));
    EXPECT_EQ(manager->getRunningSequenceName(), "walk");
    step(20);
    // 10 steps before the failed call and 20 after it make the usual 30, so the sequence was
    // neither restarted nor delayed.
    EXPECT_THAT(ends, ElementsAre("walk@30"));
}

TEST_F(AnimationManagerTest, ASequencePausesWithItsRootAndStopsWhenTheRootIsCleanedUp) {
    manager->runAnimationsForSequenceNamed("walk");
    step(10);
    root->pauseSchedulerAndActions();
    step(100);
    EXPECT_TRUE(ends.empty());
    root->resumeSchedulerAndActions();
    step(20);
    // The pause shifts the end by its own length: 10 + 100 + 20 = 130.
    EXPECT_THAT(ends, ElementsAre("walk@130"));

    manager->runAnimationsForSequenceNamed("walk");
    step(5);
    // Removal from the scene could free the root, and the test adds it back afterwards, so it
    // holds its own reference.
    eng::RefPtr<eng::Node> keep(root);
    root->removeFromParent();
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    scene->addChild(root);
    step(60);
    // Coming back into the scene does not resume the stopped sequence, so no second completion
    // arrives.
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(AnimationManagerTest, CallbacksMayRestartOrRemoveTheRootWhileItPlays) {
    // Restarting from a timeline call-back: the rest of that step is not played.
    root->onHalfway = [this] {
        // Restarts only the first time. Without this test each run would restart at its middle and
        // never complete.
        if (root->halfwayCalls == 1) {
            manager->runAnimationsForSequenceNamed("walk");
        }
    };
    manager->runAnimationsForSequenceNamed("walk");
    step(15);
    // The switch to the right-hand picture is due on this same step, but the restart has already
    // put the body back at the first key.
    EXPECT_EQ(body->getDisplayFrame(), frameNamed("left.png"));
    step(30);
    // The restart at frame 15 begins a full run of 30 steps.
    EXPECT_THAT(ends, ElementsAre("walk@45"));

    // Removing the root from its own completion call-back.
    eng::RefPtr<eng::Node> keep(root);
    // The chain to "walk" must not start on a root that has just left the scene, so "hit@60" has
    // to remain the last entry.
    onEnd = [this](const std::string&) { root->removeFromParent(); };
    manager->runAnimationsForSequenceNamed("hit");
    step(15);
    EXPECT_EQ(root->getParent(), nullptr);
    step(60);
    EXPECT_THAT(ends, ElementsAre("walk@45", "hit@60"));
}

TEST_F(AnimationManagerTest, TheDirectorCanResetWhileManyLayoutsPlay) {
    // These figures are not added to the scene; the references held here keep them alive through
    // the reset, so their managers can still be asked afterwards.
    std::vector<eng::RefPtr<eng::Node>> figures;
    for (int i = 0; i < 4; ++i) {
        figures.emplace_back(read("timeline.ccbi"));
        ASSERT_TRUE(figures.back());
        reader->getAnimationManager()->runAnimationsForSequenceNamed("walk");
    }
    manager->runAnimationsForSequenceNamed("walk");
    step(3);
    eng::Director::getInstance()->reset();
    for (auto& f : figures) {
        // The manager is stored as the user object of the root it animates, which is how each
        // figure leads back to its own.
        EXPECT_EQ(static_cast<eng::AnimationManager*>(f->getUserObject())->getRunningSequenceName(), "");
    }
}
