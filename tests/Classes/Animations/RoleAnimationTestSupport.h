/*
 * Gives role layer tests their figures and a record of what those figures report. figure() ties
 * each new layer to the bird and adds it to the scene; as a test steps the scene, listener calls
 * land in bird.calls and notifications in posted. Both carry the director's frame count, so a test
 * can check the exact step. The lists grow until they are cleared, which a test with several
 * figures has to do between them.
 */
#pragma once

#include "../../engine/EngineTestSupport.h"
#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "Animations/RoleAnimationListener.h"
#include "engine/FileUtils.h"
#include "engine/NotificationCenter.h"

#include <string>
#include <vector>

// Records what a role layer tells its bird, with the frame it happened on.
class RecordingBird : public RoleAnimationListener {
public:
    void jump1AnimationEnd() override { record("jump1"); }
    void jump2AnimationEnd() override { record("jump2"); }
    void hitAnimationEnd() override { record("hit"); }
    void coolJumpAnimationEnd() override { record("coolJump"); }

    std::vector<std::string> calls;

private:
    // "jump1" heard at frame 130 is stored as "jump1@130".
    void record(const char* what) {
        calls.push_back(std::string(what) + "@" +
                        std::to_string(eng::Director::getInstance()->getFrameCount()));
    }
};

// A running scene with the layout fixtures first in the search paths, the notifications of role
// layers recorded, and the fixture bird figure "material/b900001.ccbi".
class RoleAnimationTest : public EngineTest {
protected:
    static constexpr int kFixtureRid = 900001;

    void SetUp() override {
        EngineTest::SetUp();
        // The search paths belong to a singleton and would outlast the test, so TearDown puts them
        // back.
        savedPaths_ = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->setSearchPaths({std::string(TWEEBLOOM_TEST_FIXTURES) + "/layout/"});
        for (const char* name :
             {"stage_op_skip", "oped_skip", "story010_End_Loop", "switch_cannon", "oped_pause"}) {
            // The scene is the observer key, which lets TearDown drop these in one call. name
            // points at a string literal, so the copied pointer stays valid.
            eng::NotificationCenter::getInstance()->addObserver(
                scene,
                [this, name](eng::Ref*) {
                    posted.push_back(std::string(name) + "@" + std::to_string(frame()));
                },
                name);
        }
    }
    void TearDown() override {
        // The call-backs capture this fixture and are keyed by the scene, so they go before the
        // base class tears down.
        eng::NotificationCenter::getInstance()->removeAllObservers(scene);
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        EngineTest::TearDown();
    }

    // A fresh figure in the scene, telling `bird`.
    RoleAnimationLayer* figure() {
        RoleAnimationLayer* layer = AnimationUtil::shareAnimationUtil()->createByRID(kFixtureRid);
        // The result is null if the layout could not be loaded, so tests assert on it first.
        if (layer) {
            layer->setBird(&bird);
            scene->addChild(layer);
        }
        return layer;
    }
    // A layer without a manager reads the same as one whose sequence has ended: both give "".
    static std::string running(const RoleAnimationLayer* layer) {
        return layer->getAnimationManager() ? layer->getAnimationManager()->getRunningSequenceName() : "";
    }

    RecordingBird bird;
    std::vector<std::string> posted;

private:
    std::vector<std::string> savedPaths_;
};
