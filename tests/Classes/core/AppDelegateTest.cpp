/*
 * Checks what the application delegate does at launch and when the game goes to the background and
 * returns. A test registers a title scene or stores sound switches, launches, and then reads the
 * director, the global data and the recorded audio calls. The stored switches must be written
 * before the launch they are meant to affect. The director is shared between launches, so tests
 * that launch repeatedly reset it after each pass.
 */
#include "CoreSceneFixture.h"

#include "core/AppDelegate.h"
#include "core/BasicScene.h"
#include "core/MathUtil.h"

#include <string>
#include <vector>

namespace {

// A play layer that counts the pause toggles it is given.
class CountingPlay : public BasicScene {
public:
    static CountingPlay* create() { return eng::createRef<CountingPlay>(); }
    // Replaces the real pause, so the count shows how often the delegate called it and nothing
    // else happens.
    void pause() override { ++toggles; }
    int toggles = 0;
};

eng::Scene* titleScene() {
    eng::Scene* scene = eng::Scene::create();
    // The tag lets a test recognise this scene as the running one.
    scene->setTag(4004);
    return scene;
}

class AppDelegateTest : public CoreSceneFixture {
protected:
    // Reduces the recorded events to their call names in order, so a test can compare whole
    // sequences.
    std::vector<std::string> audioCalls() const {
        std::vector<std::string> calls;
        for (const auto& e : audio()->events()) {
            calls.push_back(e.call);
        }
        return calls;
    }
    AppDelegate app;
};

TEST_F(AppDelegateTest, StartRunsTheTitleScreenDirectly) {
    registerScene(NextSceneCode::kLoading, &titleScene);
    eng::Director::getInstance()->setClockEpochMs(1429980000777.0);
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    eng::Director* director = eng::Director::getInstance();
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getTag(), 4004);
    EXPECT_EQ(director->getDesignResolution(), eng::Size(854, 1138));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director->isDisplayStats());
    ASSERT_NE(GlobalData::shareGlobalData()->getAvatars(), nullptr);
    EXPECT_EQ(GlobalData::shareGlobalData()->getAvatars()->size(), 4u);
    EXPECT_NE(GlobalData::shareGlobalData()->getCurrentAvatar(), nullptr);
    // Seeded from the millisecond clock.
    long first = MathUtil::shareMathUtil()->lrand48();
    // Seeding again from the same clock must give the same first number. This holds because no
    // frame moves the clock in between and nothing draws from the generator between the launch and
    // the first draw.
    MathUtil::shareMathUtil()->srand48(MathUtil::shareMathUtil()->millisecondNow());
    EXPECT_EQ(first, MathUtil::shareMathUtil()->lrand48());
}

TEST_F(AppDelegateTest, StartWithoutATitleScreenRunsAnEmptyScene) {
    // A null factory leaves the delegate without a title, yet it must still run some scene.
    registerScene(NextSceneCode::kLoading, nullptr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getChildrenCount(), 0u);
}

TEST_F(AppDelegateTest, SoundOffSilencesEverythingFromTheStart) {
    for (bool soundOff : {false, true}) {
        eng::KeyValueStore::getInstance()->setBoolForKey("sound_off", soundOff);
        // Both switches stay on in both passes, so the zero volumes of the second pass come from
        // sound_off alone.
        eng::KeyValueStore::getInstance()->setBoolForKey("BGM_ONOFF", true);
        eng::KeyValueStore::getInstance()->setBoolForKey("SOUND_ONOFF", true);
        eng::Audio::install(nullptr);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        float volume = soundOff ? 0.0f : 1.0f;
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), volume) << soundOff;
        EXPECT_EQ(audio()->getEffectsVolume(), volume) << soundOff;
        eng::Director::getInstance()->reset();
    }
}

TEST_F(AppDelegateTest, BackgroundAndForegroundFollowTheSwitches) {
    // A bare title: the real one changes the switches on a first run.
    registerScene(NextSceneCode::kLoading, &titleScene);
    // Each row gives three stored switches and the exact calls expected. Music is paused before
    // effects, but effects resume before music. With can_resume_bgm off nothing resumes, not even
    // the effects, although both were paused.
    struct Case {
        bool bgm, sound, canResume;
        std::vector<std::string> background, foreground;
    } cases[] = {
        {true,
         true,
         true,
         {"pauseBackgroundMusic", "pauseAllEffects"},
         {"resumeAllEffects", "resumeBackgroundMusic"}},
        {true, true, false, {"pauseBackgroundMusic", "pauseAllEffects"}, {}},
        {false, true, true, {"pauseAllEffects"}, {"resumeAllEffects"}},
        {true, false, true, {"pauseBackgroundMusic"}, {"resumeBackgroundMusic"}},
        {false, false, true, {}, {}},
    };
    for (const Case& c : cases) {
        // Drops the global data of the previous row before the new switches are written, so the
        // next launch starts from the stored values.
        GlobalData::purgeGlobalData();
        eng::KeyValueStore::getInstance()->setBoolForKey("BGM_ONOFF", c.bgm);
        eng::KeyValueStore::getInstance()->setBoolForKey("SOUND_ONOFF", c.sound);
        eng::KeyValueStore::getInstance()->setBoolForKey("can_resume_bgm", c.canResume);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        eng::Director* director = eng::Director::getInstance();
        step(10);

        // Launch and the ten frames may have made audio calls of their own; clearing them leaves
        // those of the background switch.
        audio()->clearEvents();
        app.applicationDidEnterBackground();
        EXPECT_EQ(audioCalls(), c.background) << c.bgm << c.sound << c.canResume;
        EXPECT_FALSE(director->isAnimating());
        // Stepping 30 frames in the background must not move the clock, while a single frame after
        // the return must.
        double frozen = director->nowMs();
        step(30);
        EXPECT_EQ(director->nowMs(), frozen) << "the clock runs in the background";

        audio()->clearEvents();
        app.applicationWillEnterForeground();
        EXPECT_EQ(audioCalls(), c.foreground) << c.bgm << c.sound << c.canResume;
        EXPECT_TRUE(director->isAnimating());
        step(1);
        EXPECT_GT(director->nowMs(), frozen);
        director->reset();
    }
}

TEST_F(AppDelegateTest, OnlyTheRoguePlayLayerIsToldAboutTheBackground) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    eng::Scene* scene = eng::Scene::create();
    CountingPlay* rogue = CountingPlay::create();
    CountingPlay* stage = CountingPlay::create();
    scene->addChild(rogue, 0, AppDelegate::kRoguePlayTag);
    scene->addChild(stage, 0, 101);
    eng::Director::getInstance()->replaceScene(scene);
    // Lets the scene change take effect, so that the delegate finds the two layers in the running
    // scene.
    step(1);

    app.applicationDidEnterBackground();
    EXPECT_EQ(rogue->toggles, 1);
    // The return calls pause() a second time, which makes it a toggle: one call on the way out and
    // one on the way back. The layer tagged 101 gets neither.
    app.applicationWillEnterForeground();
    EXPECT_EQ(rogue->toggles, 2);
    EXPECT_EQ(stage->toggles, 0);
}

} // namespace
