/*
 * Puts the game-over overlay over a running scene and calls its button callbacks directly instead
 * of sending touches. The play mode and the stage result decide which buttons are built, so both
 * are set before initDatas() runs. The fixture counts retry notifications, while scene changes are
 * read back from GlobalData and the director. Star animations move only when step() advances
 * frames, counted here at 60 to the second.
 */
#include "../core/CoreSceneFixture.h"

#include "Animations/AnimationUtil.h"
#include "Layers/GameOverLayer.h"
#include "Layers/InstructionLayer.h"
#include "core/SavedKeys.h"
#include "data/InstructionDto.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Transition.h"

#include <algorithm>

namespace {

class GameOverLayerTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        step();
        // The node serves only as the key of this registration. The lambda captures the fixture,
        // so TearDown has to remove it before the fixture is destroyed.
        eng::NotificationCenter::getInstance()->addObserver(
            observer.get(), [this](eng::Ref*) { ++retries; }, GameOverLayer::kRetryNotification);
        GlobalData::shareGlobalData()->setStageNum(5);
    }
    void TearDown() override {
        eng::NotificationCenter::getInstance()->removeAllObservers(observer.get());
        CoreSceneFixture::TearDown();
    }
    // Builds an overlay in the order the tests rely on: play mode first, then the layer by its
    // class name, then the result, and initDatas() last. It returns null after recording a failure
    // if the layer cannot be made. Earlier overlays are not removed, so several can share the
    // scene within one test.
    GameOverLayer* showOverlay(int playMode, const GameOverLayer::StageResult& result = {}) {
        GlobalData::shareGlobalData()->setPlayMode(playMode);
        auto* overlay =
            dynamic_cast<GameOverLayer*>(AnimationUtil::shareAnimationUtil()->createLayer("GameOverLayer"));
        EXPECT_NE(overlay, nullptr);
        if (!overlay) {
            return nullptr;
        }
        overlay->setStageResult(result);
        scene->addChild(overlay);
        overlay->initDatas();
        return overlay;
    }
    // A child that is not a menu item enters the list as null instead of being dropped, so the
    // size still equals the number of children in the menu.
    static std::vector<eng::MenuItem*> items(GameOverLayer* overlay) {
        std::vector<eng::MenuItem*> out;
        for (eng::Node* child : overlay->getMenu()->getChildren()) {
            out.push_back(dynamic_cast<eng::MenuItem*>(child));
        }
        return out;
    }
    // A null item counts as absent, even if items() has put a null entry in the list.
    static bool has(const std::vector<eng::MenuItem*>& list, eng::MenuItem* item) {
        return item && std::find(list.begin(), list.end(), item) != list.end();
    }
    // The star count follows from the flags, so targets and stars cannot disagree: stage(true,
    // false, true) gives 2 stars with the middle target missed.
    static GameOverLayer::StageResult stage(bool a, bool b, bool c) {
        GameOverLayer::StageResult r;
        r.title = "Stage 2";
        r.comment = "Climb past the clouds.";
        r.targets[0] = {"Reach 100 m", a};
        r.targets[1] = {"Eat 30 coins", b};
        r.targets[2] = {"Within 60 s", c};
        r.stars = int(a) + int(b) + int(c);
        return r;
    }

    eng::Scene* scene = nullptr;
    eng::RefPtr<eng::Node> observer{eng::Node::create()};
    int retries = 0;
};

TEST_F(GameOverLayerTest, ButtonsPerPlayMode) {
    GameOverLayer* rogue = showOverlay(GlobalData::kPlayModeRogue);
    ASSERT_NE(rogue, nullptr);
    // Comparing the whole list, not just looking for the button, makes any extra item in the rogue
    // menu fail the test.
    EXPECT_EQ(items(rogue), std::vector<eng::MenuItem*>{rogue->getListButton()});
    EXPECT_FALSE(rogue->getMenu()->isVisible());
    // The six layout buttons are bound and stay hidden.
    for (eng::Node* member : {rogue->getPlayBtn(), rogue->getShareBtn(), rogue->getRankingBtn(),
                              rogue->getAdBtn(), rogue->getSoundOnBtn(), rogue->getSoundOffBtn()}) {
        ASSERT_NE(member, nullptr);
        EXPECT_FALSE(member->isVisible());
    }

    GameOverLayer* versus = showOverlay(GlobalData::kPlayModeTreasure);
    auto versusItems = items(versus);
    EXPECT_EQ(versusItems.size(), 2u);
    EXPECT_TRUE(has(versusItems, versus->getListButton()));
    EXPECT_TRUE(has(versusItems, versus->getRetryButton()));

    // One star is enough for the next button to be offered beside the other two.
    GameOverLayer* staged = showOverlay(GlobalData::kPlayModeStage, stage(true, false, false));
    EXPECT_EQ(items(staged).size(), 3u);
    EXPECT_TRUE(has(items(staged), staged->getNextButton()));
    // The flag is set before the second overlay is built because the buttons are chosen during
    // building. With the game cleared, the same result gives two buttons and a null next button.
    GlobalData::shareGlobalData()->setGameClear(true);
    GameOverLayer* cleared = showOverlay(GlobalData::kPlayModeStage, stage(true, false, false));
    EXPECT_EQ(cleared->getNextButton(), nullptr);
    EXPECT_EQ(items(cleared).size(), 2u);
}

TEST_F(GameOverLayerTest, ListPostsRetryOnlyOnceTheMenuIsShown) {
    GameOverLayer* overlay = showOverlay(GlobalData::kPlayModeRogue);
    // The callback is called although the menu is hidden, which a real tap could not do. This
    // checks the guard inside the callback itself, and the call after hideMenu() checks that the
    // guard comes back.
    overlay->playBtnCallback(nullptr);
    EXPECT_EQ(retries, 0);
    overlay->showMenu();
    EXPECT_TRUE(overlay->getMenu()->isVisible());
    overlay->playBtnCallback(nullptr);
    EXPECT_EQ(retries, 1);
    overlay->hideMenu();
    overlay->playBtnCallback(nullptr);
    EXPECT_EQ(retries, 1);
}

TEST_F(GameOverLayerTest, RetryLeavesForTheModesScreen) {
    struct Case {
        int mode;
        int code;
    } cases[] = {
        {GlobalData::kPlayModeStage, NextSceneCode::kPrePlay},
        {GlobalData::kPlayModeTreasure, NextSceneCode::kTreasure},
        {GlobalData::kPlayModeRogue, NextSceneCode::kBirdSelect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GameOverLayer* overlay = showOverlay(c.mode);
        overlay->showMenu();
        // Cleared after the menu is shown, so that the tap count below covers this one press and
        // nothing from earlier cases.
        audio()->clearEvents();
        overlay->shareBtnCallback(nullptr);
        EXPECT_FALSE(overlay->isMenuEnabled());
        EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), c.code);
        // No frame is stepped in this loop, so the change of scene is still pending and can be
        // read as the director's next scene.
        EXPECT_NE(eng::Director::getInstance()->getNextScene(), nullptr);
        EXPECT_EQ(audio()->timesPlayed("material/sounds/tap.wav"),
                  GlobalData::shareGlobalData()->getIsSound() ? 1 : 0);
        // A second tap while leaving does nothing.
        GlobalData::shareGlobalData()->setNextScene(0);
        // The code was put back to 0 above, so a second pass through the callback would show by
        // writing the mode's code over it.
        overlay->shareBtnCallback(nullptr);
        EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), 0);
    }
}

TEST_F(GameOverLayerTest, NextGoesToTheFollowingStageAndWrapsAfterTheLast) {
    // SetUp set the number of stages to 5, so stage 2 leads to 3 while 5, the last, leads back to
    // 1.
    for (auto [playing, next] : {std::pair{2, 3}, std::pair{5, 1}}) {
        GlobalData::shareGlobalData()->setPlayingStage(playing);
        // A result without stars leaves the menu enabled from the start, so the callback works
        // without stepping any frames.
        GameOverLayer* overlay = showOverlay(GlobalData::kPlayModeStage, stage(false, false, false));
        overlay->rankingBtnCallback(nullptr);
        EXPECT_EQ(GlobalData::shareGlobalData()->getPlayingStage(), next);
        EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kPrePlay);
    }
}

TEST_F(GameOverLayerTest, StageButtonsWakeAfterTheLastStar) {
    // No star: at once.
    GameOverLayer* none = showOverlay(GlobalData::kPlayModeStage, stage(false, false, false));
    EXPECT_TRUE(none->isMenuEnabled());
    EXPECT_TRUE(none->getMenu()->isVisible());

    // Two stars: the second lands 0.7 s + 1 s after the start.
    GameOverLayer* two = showOverlay(GlobalData::kPlayModeStage, stage(true, false, true));
    EXPECT_EQ(two->getStarsToShow(), 2);
    EXPECT_FALSE(two->isMenuEnabled());
    // A tap while stars are still landing must not post a retry.
    two->playBtnCallback(nullptr);
    EXPECT_EQ(retries, 0);
    // About 84 frames, or 1.4 s: past the first star and short of the second at 1.7 s. The next 42
    // frames bring the total to 2.1 s, after which the menu is awake.
    step(int(1.4f * 60));
    EXPECT_EQ(two->getStarsShown(), 1);
    EXPECT_FALSE(two->isMenuEnabled());
    step(int(0.7f * 60));
    EXPECT_EQ(two->getStarsShown(), 2);
    EXPECT_TRUE(two->isMenuEnabled());
    two->playBtnCallback(nullptr);
    EXPECT_EQ(retries, 1);
}

TEST_F(GameOverLayerTest, ThreeStarsAddThePerfectStarAndOfferTheReward) {
    GlobalData* global = GlobalData::shareGlobalData();
    // The award is tied to a total of 3 stars, which the loop below stores for stage 2. The
    // reward's pop-up record must be in the catalogue under its id before the overlay is shown,
    // since the test watches its showing flag.
    global->addStarAward(3, 100);
    auto& dictionary = global->instructionCatalogue().createIfMissing();
    InstructionDto* reward = InstructionDto::create();
    reward->setId("info_training_new_reward");
    dictionary["info_training_new_reward"] = reward;
    for (int star = 1; star <= 3; ++star) {
        SavedKeys::setStageStar(2, star, true);
    }
    global->setIsStageLock(true);
    SavedKeys::setStageUnlocked(2, true);
    EXPECT_EQ(GameOverLayer::countAllStars(), 3);
    EXPECT_TRUE(SavedKeys::getStageUnlocked(1));

    GameOverLayer* overlay = showOverlay(GlobalData::kPlayModeStage, stage(true, true, true));
    // Three stars for the targets and one more for meeting all of them.
    EXPECT_EQ(overlay->getStarsToShow(), 4);
    // The rows land (with their shake) before 3.3 s; the perfect star scales for 1 s after it.
    step(int(4.0f * 60));
    EXPECT_EQ(overlay->getStarsShown(), 3);
    EXPECT_FALSE(overlay->isMenuEnabled());
    EXPECT_FALSE(reward->getShowing());
    // At 4.0 s the perfect star is still scaling, as it ends by about 4.3 s. Another 30 frames
    // reach 4.5 s, when the fourth star counts, the menu wakes and the reward opens.
    step(int(0.5f * 60));
    EXPECT_EQ(overlay->getStarsShown(), 4);
    EXPECT_TRUE(overlay->isMenuEnabled());
    EXPECT_TRUE(reward->getShowing());
    if (global->getIsSound()) {
        EXPECT_EQ(audio()->timesPlayed("material/sounds/stageWinNewItem.wav"), 1);
    }
}

TEST_F(GameOverLayerTest, SoundButtonsMuteAndStore) {
    GameOverLayer* overlay = showOverlay(GlobalData::kPlayModeRogue);
    overlay->showMenu();
    // The "on" callback mutes and the "off" callback restores the sound. Each press is checked in
    // both the stored setting and the live volume.
    overlay->soundOnBtnCallback(nullptr);
    EXPECT_TRUE(SavedKeys::getSoundMuted());
    EXPECT_EQ(audio()->getEffectsVolume(), 0.0f);
    overlay->soundOffBtnCallback(nullptr);
    EXPECT_FALSE(SavedKeys::getSoundMuted());
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
}

} // namespace
