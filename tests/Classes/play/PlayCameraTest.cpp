/*
 * Drives a camera through its three ways of moving: easing the world towards the camera height,
 * raising that height when a bird gets ahead, and holding the world on a fixed line. Each test
 * starts from a fixture whose camera rests at 569 with plain nodes as layers, and reads the
 * results back from the node positions and the camera's getters.
 */
#include "play/PlayCamera.h"

#include "engine/Director.h"
#include "engine/Node.h"

#include <gtest/gtest.h>

namespace {

class PlayCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        camera.setWorld(world);
        camera.addWorldLayer(back);
        camera.addBackground(near, 0.5f);
        camera.addBackground(far, 0.25f);
        camera.setFollowRate(0.5f);
        camera.reset(569);
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }

    eng::RefPtr<eng::Node> world = eng::Node::create();
    eng::RefPtr<eng::Node> back = eng::Node::create();
    eng::RefPtr<eng::Node> near = eng::Node::create();
    eng::RefPtr<eng::Node> far = eng::Node::create();
    // Declared after the nodes, so it is destroyed before the references that keep them alive are
    // released.
    PlayCamera camera;
};

TEST_F(PlayCameraTest, TheWorldEasesAfterTheCameraAndTheBackgroundsFollowAtAHalfAndAQuarter) {
    EXPECT_FLOAT_EQ(camera.getCameraY(), 569);
    EXPECT_FLOAT_EQ(camera.getWorldTop(), 569) << "nothing laid above the start yet";
    camera.setWorldTop(10000);
    camera.setCameraY(569 + 100);
    camera.follow();
    // 5 % of the 100 to go, at half pace.
    EXPECT_FLOAT_EQ(camera.getScrollStep(), 2.5f);
    EXPECT_FLOAT_EQ(camera.getScrollOffset(), -2.5f);
    EXPECT_FLOAT_EQ(world->getPositionY(), -2.5f);
    EXPECT_FLOAT_EQ(back->getPositionY(), -2.5f);
    EXPECT_FLOAT_EQ(near->getPositionY(), -1.25f);
    EXPECT_FLOAT_EQ(far->getPositionY(), -0.625f);
    camera.follow();
    // The first step left 100 - 2.5 = 97.5 to go, and 5 % at half pace is a factor of 0.025.
    EXPECT_FLOAT_EQ(camera.getScrollStep(), 97.5f * 0.025f) << "each step eases the rest of the way";
    EXPECT_FLOAT_EQ(camera.screenY(100), 100 + camera.getScrollOffset());

    camera.setScrollOffset(-10000);
    EXPECT_TRUE(camera.atTop()) << "no scrolling past what has been laid";
}

TEST_F(PlayCameraTest, ABirdTwoRowsAboveTheCameraRaisesItAtOnceButNotPastTheTop) {
    struct Case {
        const char* what;
        float birdY;
        float worldTop;
        bool limited;
        bool cool;
        float cameraAfter;
    };
    // The threshold is strict: 729 leaves the camera alone, while 730 lifts it by 160.1. The limit
    // then caps the result, so 729.1 becomes 700 under a top of 700. A cool jump lifts by 80 for a
    // bird just above the camera, capped likewise.
    const Case cases[] = {
        {"two rows above: not yet", 569 + 160, 10000, true, false, 569},
        {"more than two rows above", 569 + 161, 10000, true, false, 569 + 160.1f},
        {"high above, the top close", 900, 700, true, false, 700},
        {"high above, the top close, a bubble drifting", 900, 700, false, false, 569 + 160.1f},
        {"a cool jump, just above", 570, 10000, true, true, 569 + 80},
        {"a cool jump, the top close", 570, 600, true, true, 600},
        {"a cool jump, below", 560, 10000, true, true, 569},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The camera is shared by the cases, so its height must be put back or one case's rise
        // would carry into the next.
        camera.setCameraY(569);
        camera.setWorldTop(c.worldTop);
        if (c.cool) {
            camera.coolJumpCatchUp(c.birdY);
        } else {
            camera.catchUp(c.birdY, c.limited);
        }
        EXPECT_FLOAT_EQ(camera.getCameraY(), c.cameraAfter);
    }
}

TEST_F(PlayCameraTest, AHeldLineStopsTheWorldOnItWithTheCameraJustAbove) {
    camera.lock().lineY = 800;
    camera.aimAtLine(camera.lock().lineY);
    EXPECT_FLOAT_EQ(camera.getCameraY(), 1370) << "ceil(800 + 569 + 1)";
    // Clears the height set by aimAtLine, so that the 1370 below can only come from holdAt.
    camera.setCameraY(0);
    camera.holdAt(800);
    EXPECT_FLOAT_EQ(camera.getScrollOffset(), -800);
    EXPECT_FLOAT_EQ(world->getPositionY(), -800);
    EXPECT_FLOAT_EQ(back->getPositionY(), -800);
    EXPECT_FLOAT_EQ(near->getPositionY(), 0) << "the backgrounds keep where they are";
    EXPECT_FLOAT_EQ(camera.getCameraY(), 1370);
}

} // namespace
