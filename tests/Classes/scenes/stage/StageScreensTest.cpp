/*
 * Opens the stage map and the pre-play card by scene code and walks between them with simulated
 * touches, checking what shows, what is saved and which scene comes next. Each test first writes
 * the saved keys and globals it needs, then opens a screen, so that the screen is built from them.
 * A press finds its button in the list of buttons and taps the position given there. After a press
 * that leaves a screen, the transit has to be stepped through and the new screen looked up again,
 * as the old pointer belongs to the scene left behind.
 */
#include "../../core/CoreSceneFixture.h"

#include "core/CutinScene.h"
#include "core/SavedKeys.h"
#include "data/StageDto.h"
#include "driver/Buttons.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/MenuItemSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/Transition.h"
#include "scenes/stage/ChooseScene.h"
#include "scenes/stage/PrePlayScene.h"
#include "scenes/stage/TrainingScene.h"

#include <cmath>
#include <string>

namespace {

// Built for the loading code; the tag is how the first test knows that the map's return button
// arrived here.
eng::Scene* titleScene() {
    eng::Scene* scene = eng::Scene::create();
    scene->setTag(4004);
    return scene;
}

// The stage map and the pre-play card on the shipped data, driven by pressing their buttons by the
// names of their call-backs, as a player (or a script reading the dump) does.
class StageScreensTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        registerScene(NextSceneCode::kLoading, &titleScene);
        GlobalData* g = GlobalData::shareGlobalData();
        g->setLanguage("ENG");
        g->initGlobal();
        g->initPattens();
        g->initStages();
    }

    // While a transition runs this is the screen coming in, so a test can see its target before
    // the transition ends. Null without a running scene or when that scene has no children.
    static eng::Node* screen() {
        eng::Scene* scene = running();
        if (auto* t = dynamic_cast<eng::TransitionScene*>(scene)) {
            scene = t->getInScene();
        }
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
    // Null when the screen is of another class, which lets a test check the kind of screen and get
    // its pointer in one go.
    template <class T> static T* showing() { return dynamic_cast<T*>(screen()); }

    // Runs the screen of `code` and steps until it has settled.
    template <class T> T* open(int code) {
        eng::Director::getInstance()->runWithScene(SceneRegistry::shareSceneRegistry()->build(code));
        step();
        return showing<T>();
    }
    // Steps through the transit screen to the next one (at most five seconds).
    static void throughTransit() {
        // Both conditions are needed: the cut-in is a screen of its own, and waiting for
        // transitions alone could stop on it. The transition must already be running at the call,
        // or the loop ends at once. Running out of frames reports nothing here; the caller's check
        // of the next screen fails instead.
        for (int i = 0; i < 300 && (dynamic_cast<eng::TransitionScene*>(running()) ||
                                    dynamic_cast<CutinScene*>(screen()));
             ++i) {
            step();
        }
    }

    // Converted to world space, so the result follows the board as it scrolls and can be used as a
    // touch position.
    static eng::Vec2 centre(const eng::Node* node) {
        eng::Size s = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    static void tapAt(eng::Vec2 at) {
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        touches->touchesBegan({{0, at}});
        step();
        touches->touchesEnded({{0, at}});
        step();
    }
    // Presses the button named after its call-back (with that tag, for one of several) at its
    // centre, as the dump lists it.
    static void press(const std::string& name, int tag = -1) {
        std::vector<Button> buttons = Buttons::shareButtons()->list();
        for (const Button& b : buttons) {
            // The first match decides: if it cannot be pressed the test fails, and no later button
            // of that name is tried. A negative tag matches any button.
            if (b.name == name && (tag < 0 || b.tag == tag)) {
                ASSERT_TRUE(b.pressable()) << name << " " << tag;
                tapAt(eng::Vec2(b.x, b.y));
                return;
            }
        }
        FAIL() << "no " << name << " " << tag << " in " << Buttons::describe(buttons);
    }
    static void drag(float fromY, float toY, int moves) {
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        touches->touchesBegan({{0, {427, fromY}}});
        step();
        // One move a frame, evenly spaced, so distance over moves is the finger's speed: 800 to
        // 300 in 20 moves is 25 a frame. The last move already reaches toY, so letting go adds no
        // distance.
        for (int k = 1; k <= moves; ++k) {
            touches->touchesMoved({{0, {427, fromY + (toY - fromY) * float(k) / float(moves)}}});
            step();
        }
        touches->touchesEnded({{0, {427, toY}}});
        step();
    }
    // Moves the board by `dy` in slow steps that leave it still when the finger lets go.
    static void dragBy(float dy) {
        // Starts near the edge the finger moves away from, leaving room for about 900 either way.
        // Each move stays under 10: for 500 there are 51 moves of about 9.8.
        float from = dy < 0 ? 1000.0f : 100.0f;
        drag(from, from + dy, 1 + int(std::fabs(dy) / 10));
    }
    static int musicStarts(const std::string& path) {
        int n = 0;
        for (const auto& e : audio()->events()) {
            // Only looped starts of this path count, so a second start of the same music would
            // show as 2.
            n += e.call == "playBackgroundMusic" && e.path == path && e.loop;
        }
        return n;
    }
    static void answerPopup() {
        press("ok_btn_callback");
        step(60);
    }
};

TEST_F(StageScreensTest, AFreshSaveOpensStageOneAloneAndTheMapLeadsToTheCardAndBack) {
    GlobalData::shareGlobalData()->setIsBgm(true);
    ChooseScene* map = open<ChooseScene>(NextSceneCode::kChoose);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(SavedKeys::getStageUnlocked(1));
    const auto& buttons = map->getStageButtons();
    ASSERT_EQ(buttons.size(), 36u);
    EXPECT_FALSE(buttons[0].locked);
    EXPECT_TRUE(buttons[0].item->isEnabled());
    for (size_t i = 1; i < buttons.size(); ++i) {
        EXPECT_TRUE(buttons[i].locked) << i;
        EXPECT_FALSE(buttons[i].item->isEnabled()) << i;
    }
    EXPECT_TRUE((*GlobalData::shareGlobalData()->getStages())[35]->getIsFinal());
    EXPECT_EQ(musicStarts(ChooseScene::kMusic), 1);

    // The first visit explains the map; then a drag moves the board and it coasts on.
    answerPopup();
    EXPECT_FLOAT_EQ(map->getScroll(), 0);
    drag(800, 300, 20);
    float dragged = map->getScroll();
    EXPECT_LT(dragged, -400);
    step(120);
    EXPECT_LT(map->getScroll(), dragged) << "coasts after the finger lets go";
    EXPECT_FLOAT_EQ(map->getVelocity(), 0);
    // Two drags of 800 the other way outweigh the 500 dragged before and the coasting after it.
    drag(300, 1100, 20);
    drag(300, 1100, 20);
    step(200);
    EXPECT_FLOAT_EQ(map->getScroll(), 0) << "the bottom stops the board";

    // A drag that ends on stage 1 opens nothing; a press does.
    eng::Vec2 stage1 = centre(buttons[0].item);
    drag(stage1.y + 60, stage1.y, 8);
    step(200);
    EXPECT_EQ(showing<ChooseScene>(), map);
    // Stage buttons share one call-back name; the tag picks the first of them, stage 1.
    press("mode_btn_callback", ChooseScene::kButtonTagBase);
    EXPECT_EQ(GlobalData::shareGlobalData()->getPlayingStage(), 1);
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kPrePlay);
    throughTransit();
    PrePlayScene* card = showing<PrePlayScene>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getStageNumber(), 1);
    EXPECT_STREQ(card->getStage()->getTitle(), "First Hops");

    press("return_btn_callback");
    throughTransit();
    map = showing<ChooseScene>();
    ASSERT_NE(map, nullptr);
    press("return_btn_callback");
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kLoading);
    throughTransit();
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getTag(), 4004);
}

TEST_F(StageScreensTest, TheMapReopensCentredOnTheStageChosenLast) {
    for (int id = 1; id <= 20; ++id) {
        SavedKeys::setStageUnlocked(id, true);
    }
    // Marks the map's explanation as seen, so no popup lies over the board and none has to be
    // answered.
    SavedKeys::setInstructionCount("info_training_1", 1);
    ChooseScene* map = open<ChooseScene>(NextSceneCode::kChoose);
    const ChooseScene::StageButton& b = map->getStageButtons()[15];
    // Brings the button of stage 16 to a height of about 600, where a tap can reach it.
    dragBy(600 - centre(b.item).y);
    EXPECT_FLOAT_EQ(map->getVelocity(), 0);
    eng::Vec2 at = centre(b.item);
    ASSERT_GT(at.y, 100);
    ASSERT_LT(at.y, 1000);
    tapAt(at);
    EXPECT_EQ(GlobalData::shareGlobalData()->getPlayingStage(), 16);
    // The scroll that puts the button at mid-screen: a button at 1500 on the board would give 569
    // - 1500 = -931.
    float expected = 1138.0f / 2 - b.item->getPositionY();
    EXPECT_FLOAT_EQ(GlobalData::shareGlobalData()->getMenuPosition(), expected);
    throughTransit();
    press("return_btn_callback");
    throughTransit();
    map = showing<ChooseScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->getScroll(), expected);
    EXPECT_NEAR(centre(map->getStageButtons()[15].item).y, 1138.0f / 2, 0.5f);
}

TEST_F(StageScreensTest, StarsCountTowardTheAwardThatPaysCrystals) {
    // Two open stages with three stars each make the six stars expected below, one more than the
    // first award needs.
    for (int id = 1; id <= 2; ++id) {
        SavedKeys::setStageUnlocked(id, true);
        for (int k = 1; k <= 3; ++k) {
            SavedKeys::setStageStar(id, k, true);
        }
        SavedKeys::setStageAllStars(id, true);
    }
    SavedKeys::setStageStar(9, 1, true); // locked: not shown, not counted
    SavedKeys::setCrystals(100);
    SavedKeys::setInstructionCount("info_training_1", 1);
    ChooseScene* map = open<ChooseScene>(NextSceneCode::kChoose);
    EXPECT_EQ(map->getTotalStars(), 6);
    EXPECT_EQ(map->getStageButtons()[1].stars, 3);
    EXPECT_TRUE(map->getStageButtons()[1].all);
    EXPECT_EQ(map->getAward().needed, 5);
    ASSERT_TRUE(map->getCollectButton()->isVisible());
    press("award_btn_callback");
    // The award pays 20 on top of the 100 saved above.
    EXPECT_EQ(SavedKeys::getCrystals(), 120);
    EXPECT_EQ(SavedKeys::getStarAwardStep(), 1);
    // The next award needs 15 stars: nine to go.
    EXPECT_FALSE(map->getCollectButton()->isVisible());
    EXPECT_EQ(map->getAwardLabel()->getString(), "Collect 9 more stars for a reward");
    // Six stars of the 15 needed are 40 percent.
    EXPECT_FLOAT_EQ(map->getAwardBar()->getPercentage(), 40);
}

TEST_F(StageScreensTest, WithLockingOffEveryStageIsOpen) {
    // No unlock key is written here, so the open stages come from this switch alone.
    GlobalData::shareGlobalData()->setIsStageLock(false);
    ChooseScene* map = open<ChooseScene>(NextSceneCode::kChoose);
    for (const auto& b : map->getStageButtons()) {
        EXPECT_FALSE(b.locked) << b.index;
        EXPECT_TRUE(b.item->isEnabled()) << b.index;
    }
}

TEST_F(StageScreensTest, TheCardShowsTheTargetsWithTheirStarsAndStartLeadsOnToPlay) {
    GlobalData::shareGlobalData()->setPlayingStage(3);
    // Stars are saved under the record's id, which is read from the record and not taken to equal
    // its place in the list.
    int id = (*GlobalData::shareGlobalData()->getStages())[2]->getStageId();
    SavedKeys::setStageStar(id, 2, true);
    GlobalData::shareGlobalData()->setIsBgm(true);
    PrePlayScene* card = open<PrePlayScene>(NextSceneCode::kPrePlay);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(musicStarts(PrePlayScene::kMusic), 1);
    for (int k = 0; k < 3; ++k) {
        // Only the second star was saved, so just k = 1 may show one.
        EXPECT_EQ(card->targetStar(k), k == 1) << k;
        // Each target's tags lie ten apart: the descriptions are at the base plus 1, 11 and 21.
        auto* text = dynamic_cast<eng::LabelTTF*>(
            card->getPanel()->getChildByTag(PrePlayScene::kTargetTagBase + 1 + 10 * k));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), card->getStage()->getTargets()[size_t(k)]->getDescription());
    }
    EXPECT_TRUE(card->getStartButton()->isEnabled());

    // Keeps the record rather than the card, because the card's scene is left on the way to play.
    // Comparing pointers at the end proves that play uses the very same record, not an equal one.
    const StageDto* shown = card->getStage();
    press("start_btn_callback");
    EXPECT_EQ(GlobalData::shareGlobalData()->getPlayingStage(), 3);
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kTraining);
    throughTransit();
    auto* play = showing<TrainingScene>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getStageNumber(), 3);
    EXPECT_EQ(play->getStage(), shown);
}

} // namespace
