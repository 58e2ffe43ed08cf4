#include "../core/CoreSceneFixture.h"

#include "actors/Bird.h"
#include "driver/Buttons.h"
#include "driver/StateDump.h"
#include "scenes/front/LoadingScene.h"
#include "scenes/rogue/GameScene.h"
#include "scenes/versus/GameSceneTreasure.h"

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
                                              "ios_test_callback_1", "sound_onoff_btn_callback",
                                              "music_onoff_btn_callback"}));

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

} // namespace
