/*
 * Runs the transit screen frame by frame and watches what the director is showing. A stored screen
 * code decides which registered factory is called once the splash has waited; a code with no
 * factory leads to the title instead. Fake factories give their scenes distinct tags, so the tests
 * can tell which screen came up, and a build counter shows when.
 */
#include "CoreSceneFixture.h"

#include "core/CutinScene.h"
#include "core/MathUtil.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

#include <cmath>

namespace {

// A stand-in play screen that counts how often it is built.
int gBuilt = 0;
// The tag identifies this scene once a transition has handed over, and the counter exposes an
// early or repeated build.
eng::Scene* countingScene() {
    ++gBuilt;
    eng::Scene* scene = eng::Scene::create();
    scene->setTag(7007);
    return scene;
}

class CutinSceneTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        // The base set-up comes first. The counter is a global and has to be zeroed for each test,
        // and registering through the fixture lets its tear-down put the former factory back.
        CoreSceneFixture::SetUp();
        gBuilt = 0;
        registerScene(NextSceneCode::kGame, &countingScene);
    }
};

TEST_F(CutinSceneTest, SplashNumberSplitsTheDrawInSixths) {
    // Two boundaries are probed from both sides: just below 1/6 gives 1 and 1/6 gives 2, just
    // below 0.5 gives 3 and 0.5 gives 4. The last draw is the largest float below 1 and must still
    // give 6, not 7.
    const float sixth = 1.0f / 6.0f;
    struct Case {
        float r;
        int splash;
    } cases[] = {
        {0.0f, 1},        {std::nextafter(sixth, 0.0f), 1},
        {sixth, 2},       {std::nextafter(0.5f, 0.0f), 3},
        {0.5f, 4},        {4.0f / 6.0f, 5},
        {5.0f / 6.0f, 6}, {0.99999994f, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutinScene::splashNumberFor(c.r), c.splash) << c.r;
    }
}

TEST_F(CutinSceneTest, NextScreenIsBuiltOnlyAfterTheTwoSecondWait) {
    GlobalData::shareGlobalData()->setNextScene(NextSceneCode::kGame);
    eng::Director::getInstance()->runWithScene(CutinScene::scene());
    EXPECT_EQ(gBuilt, 0);

    // At 60 frames a second the wait is 120 frames, so 119 leave it one short.
    step(119);
    EXPECT_EQ(gBuilt, 0) << "built before the wait ended";
    step(1);
    EXPECT_EQ(gBuilt, 1);
    step(1);
    auto* fade = dynamic_cast<eng::TransitionFadeTiles*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    // The sweep into the next screen starts at the top-right corner.
    step(5);
    EXPECT_GT(fade->tileOpacity(eng::TransitionFadeTiles::kColumns - 1, eng::TransitionFadeTiles::kRows - 1),
              fade->tileOpacity(0, 0));

    // Together with the six frames since the build this makes 46, past the 30 of the half-second
    // fade, so the target itself is now running.
    step(40);
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getTag(), 7007);
    EXPECT_EQ(gBuilt, 1);
}

eng::Scene* titleScene() {
    eng::Scene* scene = eng::Scene::create();
    scene->setTag(4004);
    return scene;
}

TEST_F(CutinSceneTest, CodeWithoutAScreenFallsBackToTheTitle) {
    registerScene(NextSceneCode::kTreasure, nullptr);
    registerScene(NextSceneCode::kLoading, &titleScene);
    for (int code : {0, 3, 5, NextSceneCode::kTreasure, 100}) {
        // Set again on each pass because the fallback overwrites the stored code with the title's.
        GlobalData::shareGlobalData()->setNextScene(code);
        eng::LogCapture log;
        eng::Director::getInstance()->runWithScene(CutinScene::scene());
        // Enough for the 120 frames of waiting and the 30 of the fade.
        step(200);
        ASSERT_NE(running(), nullptr);
        EXPECT_EQ(running()->getTag(), 4004) << code;
        EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kLoading);
        EXPECT_TRUE(log.contains("no screen for code " + std::to_string(code) + "; back to the title"))
            << code;
        EXPECT_EQ(gBuilt, 0);
        eng::Director::getInstance()->reset();
    }
    // With no title either, the splash stays rather than looping.
    registerScene(NextSceneCode::kLoading, nullptr);
    GlobalData::shareGlobalData()->setNextScene(3);
    eng::Scene* transit = CutinScene::scene();
    eng::Director::getInstance()->runWithScene(transit);
    step(200);
    EXPECT_EQ(running(), transit);
}

TEST_F(CutinSceneTest, SplashCoversTheScreenAndPlaysTheTransferSoundWhenSoundIsOn) {
    for (bool sound : {false, true}) {
        GlobalData::shareGlobalData()->setIsSound(sound);
        audio()->clearEvents();
        eng::Scene* transit = CutinScene::scene();
        eng::Director::getInstance()->runWithScene(transit);
        EXPECT_EQ(audio()->timesPlayed("material/sounds/transfer.wav"), sound ? 1 : 0);
        ASSERT_EQ(transit->getChildrenCount(), 1u);
        eng::Node* layer = transit->getChildren()[0];
        ASSERT_EQ(layer->getChildrenCount(), 1u);
        auto* splash = dynamic_cast<eng::Sprite*>(layer->getChildren()[0]);
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->getPosition(), eng::Vec2(427, 569));
        eng::Size size = splash->getContentSize();
        float shown = size.width * splash->getScaleX();
        float shownHigh = size.height * splash->getScaleY();
        EXPECT_GE(shown + 0.01f, 854.0f);
        EXPECT_GE(shownHigh + 0.01f, 1138.0f);
        // One side must match exactly, so the picture is enlarged no more than covering needs and
        // overhangs in at most one direction.
        EXPECT_TRUE(std::fabs(shown - 854.0f) < 0.01f || std::fabs(shownHigh - 1138.0f) < 0.01f);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(CutinSceneTest, SplashPictureFollowsTheRandomStream) {
    MathUtil::shareMathUtil()->srand48(31);
    float r = MathUtil::shareMathUtil()->random01();
    // Reseeding replays the stream, so the scene's first draw equals the value read above.
    MathUtil::shareMathUtil()->srand48(31);
    eng::Scene* transit = CutinScene::scene();
    auto* splash = dynamic_cast<eng::Sprite*>(transit->getChildren()[0]->getChildren()[0]);
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->getTexture(), nullptr);
    std::string expected = "splash" + std::to_string(CutinScene::splashNumberFor(r)) + ".jpg";
    EXPECT_NE(splash->getTexture()->getPath().find(expected), std::string::npos)
        << splash->getTexture()->getPath();
}

TEST_F(CutinSceneTest, LeavingAScreenStoresTheCodeAndFadesIntoTheTransitScene) {
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    CutinScene::changeScene(NextSceneCode::kGame);
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kGame);
    // One step lets the director switch to the transition before it is inspected.
    step(1);
    auto* fade = dynamic_cast<eng::TransitionFadeTiles*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    ASSERT_NE(fade->getInScene(), nullptr);
    ASSERT_EQ(fade->getInScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<CutinScene*>(fade->getInScene()->getChildren()[0]), nullptr);
    // The sweep into the transit scene starts at the bottom-left corner.
    step(5);
    EXPECT_GT(fade->tileOpacity(0, 0),
              fade->tileOpacity(eng::TransitionFadeTiles::kColumns - 1, eng::TransitionFadeTiles::kRows - 1));

    // Fade in, two seconds of splash, fade out: the play screen is up after three seconds.
    step(3 * 60);
    // Six earlier steps plus these 180 make 186 frames, against 30 + 120 + 30 for the two fades
    // and the wait.
    EXPECT_EQ(gBuilt, 1);
    EXPECT_EQ(running()->getTag(), 7007);
}

} // namespace
