#include "../core/CoreSceneFixture.h"

#include "actors/Bird.h"
#include "core/AppDelegate.h"
#include "data/InstructionDto.h"
#include "driver/Buttons.h"
#include "driver/StateDump.h"
#include "driver/TitleData.h"
#include "scenes/front/LoadingScene.h"
#include "scenes/rogue/GameScene.h"
#include "scenes/versus/GameSceneTreasure.h"

#include <functional>
#include <set>

namespace {

// Screens driven as a player drives them: by buttons found by name on the running screen.
class ButtonsTest : public CoreSceneFixture {
protected:
    static std::string screen() { return StateDump::className(StateDump::currentScreen()); }
    static std::vector<Button> buttons() { return Buttons::shareButtons()->list(); }
    static Button button(const std::string& name) {
        std::vector<Button> all = buttons();
        const Button* found = Buttons::find(all, name);
        return found ? *found : Button{};
    }
    static std::set<std::string> names() {
        std::set<std::string> out;
        for (const Button& b : buttons()) {
            out.insert(b.name);
        }
        return out;
    }
    // Steps until the button can be pressed, then presses it; false when it never could be.
    static bool pressWhenReady(const std::string& name, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (button(name).pressable()) {
                std::string why;
                return Buttons::press(name, why);
            }
            step();
        }
        return false;
    }
    static bool stepUntilScreen(const std::string& name, int frames) {
        for (int i = 0; i < frames && screen() != name; ++i) {
            step();
        }
        return screen() == name;
    }
};

TEST_F(ButtonsTest, TitleToRoguePlayByButtonsFoundByName) {
    GlobalData::shareGlobalData()->setJustOpenGame(false);
    eng::Director::getInstance()->runWithScene(LoadingScene::scene());
    step();
    EXPECT_EQ(names(), (std::set<std::string>{"direct_start_btn2_callback", "direct_start_btn1_callback",
                                              "ios_test_callback_1", "daily_btn_callback",
                                              "sound_onoff_btn_callback", "music_onoff_btn_callback"}));

    ASSERT_TRUE(pressWhenReady("direct_start_btn2_callback", 60));
    // Pressed once: the menu is off while the mode loads, so a second press is told apart.
    step();
    std::string why;
    EXPECT_FALSE(Buttons::press("direct_start_btn2_callback", why));
    EXPECT_EQ(why, "button 'direct_start_btn2_callback' is disabled");

    // Through the loading steps and the transit screen into rogue play, which opens with a hint.
    // While the screens change places nothing takes touches.
    ASSERT_TRUE(stepUntilScreen("GameScene", 10 * 60)) << screen();
    EXPECT_FALSE(button("ok_btn_callback").enabled);
    for (int i = 0; i < 60 && !button("ok_btn_callback").pressable(); ++i) {
        step();
    }
    Button ok = button("ok_btn_callback");
    ASSERT_TRUE(ok.pressable());
    EXPECT_EQ(ok.layer, "InstructionLayer");
    // The hint covers what lies under it: the play field and the return button.
    for (const char* under : {"ccTouchBegan", "retry_callback"}) {
        EXPECT_TRUE(button(under).covered) << under;
        EXPECT_EQ(button(under).layer, "GameScene") << under;
    }
    EXPECT_FALSE(Buttons::press("ccTouchBegan", why));
    // The intro holds touches off as well.
    EXPECT_EQ(why, "button 'ccTouchBegan' is disabled, covered by a pop-up");

    ASSERT_TRUE(pressWhenReady("ok_btn_callback", 60));
    // The intro goes on once the hint has closed. The first monsters drop in with the first
    // pattern, and their hint covers the field in its turn; once it is answered, the first touch
    // starts the run.
    auto* play = dynamic_cast<const GameScene*>(StateDump::currentScreen());
    ASSERT_NE(play, nullptr);
    bool answered = false;
    for (int i = 0; i < 10 * 60 && !button("ccTouchBegan").pressable(); ++i) {
        if (button("ok_btn_callback").pressable()) {
            EXPECT_EQ(StateDump::currentScreen(), play) << "the hint is over rogue play";
            ASSERT_TRUE(Buttons::press("ok_btn_callback", why)) << why;
            answered = true;
        }
        step();
    }
    EXPECT_TRUE(answered) << "the monsters' hint";
    ASSERT_TRUE(pressWhenReady("ccTouchBegan", 60));
    EXPECT_EQ(play->getPlayState(), GameScene::kRunning);
    // The return button has shown since the bird first landed.
    EXPECT_TRUE(button("retry_callback").pressable());
}

TEST_F(ButtonsTest, VersusPadsStartJoinAndDriveTheirBirds) {
    eng::Director::getInstance()->runWithScene(GameSceneTreasure::scene());
    step();
    auto* versus = dynamic_cast<const GameSceneTreasure*>(StateDump::currentScreen());
    ASSERT_NE(versus, nullptr);
    EXPECT_EQ(names(), (std::set<std::string>{"pad1", "pad2", "pad3", "pad4", "retry_callback"}));
    for (int slot = 1; slot <= 4; ++slot) {
        Button pad = button("pad" + std::to_string(slot));
        EXPECT_TRUE(pad.pressable()) << slot;
        // Its centre lies in its slot's quarter of the screen.
        EXPECT_EQ(GameSceneTreasure::slotAt(versus->convertToNodeSpace(eng::Vec2(pad.x, pad.y))), slot);
    }

    // The first press starts the ready count; one on the top-left pad joins a third player.
    std::string why;
    ASSERT_TRUE(Buttons::press("pad1", why)) << why;
    ASSERT_TRUE(Buttons::press("pad3", why)) << why;
    EXPECT_EQ(versus->getPlayers(), 3);
    for (int i = 0; i < 600 && versus->getVersusState() != GameSceneTreasure::kStateRunning; ++i) {
        step();
    }
    ASSERT_EQ(versus->getVersusState(), GameSceneTreasure::kStateRunning);
    // The empty slot's pad is gone at "GO!"; the joined ones drive their birds.
    EXPECT_FALSE(button("pad4").visible);
    EXPECT_FALSE(button("pad4").enabled);
    EXPECT_FALSE(Buttons::press("pad4", why));
    ASSERT_TRUE(Buttons::press("pad3", why, 7)) << why;
    EXPECT_TRUE(versus->getBird(3)->getFlying());
}

// The ids of the instruction pop-ups open now.
std::vector<std::string> openPopups() {
    std::vector<std::string> ids;
    if (auto* all = GlobalData::shareGlobalData()->getInstructions()) {
        for (const auto& [id, record] : *all) {
            if (record->getShowing()) {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

// Rogue play from its first frame to a running climb, by its buttons: the opening hint's OK, the
// field's first touch; then steps until the return button shows (the bird's first landing).
void startRogueClimb(const std::function<bool(const std::string&, int)>& pressWhenReady) {
    TitleData::loadFor(NextSceneCode::kGame);
    eng::Director::getInstance()->runWithScene(GameScene::scene());
    ASSERT_TRUE(pressWhenReady("ok_btn_callback", 120));
    // The first monsters drop in with the first pattern once the intro is over, with their hint.
    auto pressable = [](const char* name) {
        std::vector<Button> all = Buttons::shareButtons()->list();
        const Button* b = Buttons::find(all, name);
        return b && b->pressable();
    };
    std::string why;
    for (int i = 0; i < 10 * 60 && !pressable("ccTouchBegan"); ++i) {
        if (pressable("ok_btn_callback")) {
            ASSERT_TRUE(Buttons::press("ok_btn_callback", why)) << why;
        }
        eng::Director::getInstance()->step();
    }
    ASSERT_TRUE(pressWhenReady("ccTouchBegan", 60));
    auto* play = dynamic_cast<const GameScene*>(StateDump::currentScreen());
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->getPlayState(), GameScene::kRunning);
}

// A versus match with its ready count started by pad 1, stepped on until it runs.
void startVersusMatch() {
    eng::Director::getInstance()->runWithScene(GameSceneTreasure::scene());
    eng::Director::getInstance()->step();
    std::string why;
    ASSERT_TRUE(Buttons::press("pad1", why)) << why;
    auto* versus = dynamic_cast<const GameSceneTreasure*>(StateDump::currentScreen());
    ASSERT_NE(versus, nullptr);
    for (int i = 0; i < 600 && versus->getVersusState() != GameSceneTreasure::kStateRunning; ++i) {
        eng::Director::getInstance()->step();
    }
    ASSERT_EQ(versus->getVersusState(), GameSceneTreasure::kStateRunning);
}

TEST_F(ButtonsTest, HudButtonsTakeTheTouchBeforeThePadsAndThePlayField) {
    // Versus, before the start and in play: the back button lies in pad 3's quarter of the screen,
    // and a press on it leaves for the title rather than joining a third player.
    for (bool started : {false, true}) {
        if (started) {
            startVersusMatch();
        } else {
            eng::Director::getInstance()->runWithScene(GameSceneTreasure::scene());
            step();
        }
        auto* versus = dynamic_cast<const GameSceneTreasure*>(StateDump::currentScreen());
        ASSERT_NE(versus, nullptr);
        Button back = button("retry_callback");
        ASSERT_TRUE(back.pressable()) << started;
        EXPECT_EQ(GameSceneTreasure::slotAt(versus->convertToNodeSpace(eng::Vec2(back.x, back.y))), 3);
        int players = versus->getPlayers();
        std::string why;
        ASSERT_TRUE(Buttons::press("retry_callback", why)) << why;
        EXPECT_EQ(versus->getPlayers(), players) << "no one joined";
        EXPECT_EQ(versus->getCountdownStarted(), started) << "the pads did not see the touch";
        EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kLoading);
        eng::Director::getInstance()->reset();
        GlobalData::shareGlobalData()->setNextScene(0);
    }

    // Rogue play: the return button over the play field asks its question; the bird does not jump.
    startRogueClimb(pressWhenReady);
    ASSERT_TRUE(pressWhenReady("retry_callback", 10 * 60));
    auto* play = dynamic_cast<const GameScene*>(StateDump::currentScreen());
    EXPECT_EQ(openPopups(), std::vector<std::string>{"info_return_confirm"});
    EXPECT_TRUE(button("ccTouchBegan").covered);
    EXPECT_EQ(play->getPlayState(), GameScene::kRunning);
}

// The game loses the focus and gets it back: every play screen waits behind its pause pop-up, and
// plays on only after the tap on Continue; Quit leaves as the screen's return button does.
TEST_F(ButtonsTest, FocusLossPausesPlayUntilATapOnThePausePopup) {
    AppDelegate app;
    auto loseAndRegainFocus = [&app] {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
    };
    auto popups = [] { return openPopups(); };
    const std::vector<std::string> question{"info_return_confirm"};

    startRogueClimb(pressWhenReady);
    auto* play = dynamic_cast<const GameScene*>(StateDump::currentScreen());
    step(30);
    loseAndRegainFocus();
    ASSERT_EQ(popups(), question);
    float scroll = play->getScrollOffset();
    float birdY = play->getPlayerBird()->getPositionY();
    step(180);
    EXPECT_EQ(play->getScrollOffset(), scroll) << "nothing runs on by itself";
    EXPECT_EQ(play->getPlayerBird()->getPositionY(), birdY);
    EXPECT_EQ(popups(), question);
    // Escape while it waits opens nothing more.
    app.applicationPauseRequested();
    EXPECT_EQ(popups(), question);
    ASSERT_TRUE(pressWhenReady("cancel_btn_callback", 10));
    step(60);
    EXPECT_TRUE(popups().empty());
    EXPECT_NE(play->getScrollOffset(), scroll) << "Continue: the climb goes on";
    EXPECT_EQ(play->getPlayState(), GameScene::kRunning);
    // Again, and Quit: back to the bird selection, as the return button's question does.
    loseAndRegainFocus();
    ASSERT_TRUE(pressWhenReady("ok_btn_callback", 10));
    step(40);
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kBirdSelect);
    eng::Director::getInstance()->reset();

    // Versus: the clock stops with the match; before the first touch nothing runs, and nothing asks.
    eng::Director::getInstance()->runWithScene(GameSceneTreasure::scene());
    step();
    loseAndRegainFocus();
    EXPECT_TRUE(popups().empty());
    eng::Director::getInstance()->reset();
    startVersusMatch();
    auto* versus = dynamic_cast<const GameSceneTreasure*>(StateDump::currentScreen());
    step(90);
    loseAndRegainFocus();
    ASSERT_EQ(popups(), question);
    int seconds = versus->getSecondsLeft();
    step(300);
    EXPECT_EQ(versus->getSecondsLeft(), seconds);
    ASSERT_TRUE(pressWhenReady("cancel_btn_callback", 10));
    step(150);
    EXPECT_LT(versus->getSecondsLeft(), seconds);
    EXPECT_EQ(versus->getVersusState(), GameSceneTreasure::kStateRunning);
}

} // namespace
