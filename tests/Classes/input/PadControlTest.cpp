#include "input/PadControl.h"
#include "../GameTestEnvironment.h"
#include "Layers/InstructionLayer.h"
#include "actors/Bird.h"
#include "core/GlobalData.h"
#include "core/PlayPause.h"
#include "core/SceneRegistry.h"
#include "driver/Buttons.h"
#include "driver/TitleData.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "input/PadFocus.h"
#include "scenes/rogue/GameScene.h"
#include "scenes/versus/GameSceneTreasure.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// Sees every touch that begins, and lets it go on to the game.
struct TouchSpy : eng::TouchHandler {
    std::vector<int> began;
    bool onTouchBegan(eng::Touch* t) override {
        began.push_back(t->getId());
        return false;
    }
};

// A step of the script a test plays in the window: what happens at the start of that frame.
using Script = std::map<uint64_t, std::function<void()>>;

// The game in a real window (SDL's dummy video driver): `build` makes the screen, then the script
// runs frame by frame, with the pads of SDL's own virtual game controllers, as a player's would
// come through SDL's game controller layer.
// What the script is scheduled on: it outlives every test.
eng::Ref* scriptTarget() {
    struct Target : eng::Ref {};
    static Target* target = new Target();
    return target;
}

struct PadWindowGame : eng::ApplicationDelegate {
    ~PadWindowGame() override {
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(scriptTarget());
    }
    std::function<void()> build;
    Script script;
    int padCount = 1;
    std::vector<SDL_Joystick*> pads;
    std::vector<int> indices;
    int background = 0, foreground = 0;
    TouchSpy spy;

    bool applicationDidFinishLaunching() override {
        PadControl::sharePadControl()->install();
        build();
        eng::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(&spy, -1000, false);
        for (int i = 0; i < padCount; ++i) {
            int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                  SDL_CONTROLLER_BUTTON_MAX, 0);
            pads.push_back(index >= 0 ? SDL_JoystickOpen(index) : nullptr);
            indices.push_back(index);
        }
        eng::Director::getInstance()->getScheduler()->schedule(
            [this](float) {
                uint64_t frame = eng::Director::getInstance()->getFrameCount();
                auto it = script.find(frame);
                if (it != script.end()) {
                    it->second();
                }
            },
            scriptTarget(), "script", 0, eng::Scheduler::kRepeatForever, 0, false);
        return true;
    }
    // As the game does: the play screen's pause question.
    void applicationPauseRequested() override {
        if (PlayPause* play = PlayPause::running()) {
            play->showPausePopup();
        }
    }
    void applicationDidEnterBackground() override {
        ++background;
        eng::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foreground;
        eng::Director::getInstance()->startAnimation();
    }

    void button(int pad, SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pads[size_t(pad)], b, down ? 1 : 0);
    }
    // The last pad plugged in (the device numbers of those after one would move down).
    void unplug(int pad) {
        SDL_JoystickClose(pads[size_t(pad)]);
        pads[size_t(pad)] = nullptr;
        SDL_JoystickDetachVirtual(indices[size_t(pad)]);
    }
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        push(e);
    }
    static void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    }
};

class PadControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment_.setUp();
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // The dummy window never has the keyboard's focus, and SDL keeps pads quiet without it.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        PadControl::sharePadControl()->reset();
    }
    void TearDown() override {
        PadControl::sharePadControl()->reset();
        environment_.tearDown();
    }
    static bool runWindow(PadWindowGame& game) {
        eng::WindowOptions options;
        options.width = 427;
        options.height = 569;
        return eng::Application::runWindow(game, options) == 0;
    }

private:
    GameTestEnvironment environment_{"pads"};
};

} // namespace

TEST_F(PadControlTest, APadsSouthButtonInTheWindowIsTheRoguePlayersTap) {
    PadWindowGame game;
    GameScene* rogue = nullptr;
    game.build = [&] {
        eng::Scene* scene = GameScene::scene();
        eng::Director::getInstance()->runWithScene(scene);
        rogue = dynamic_cast<GameScene*>(scene->getChildByTag(100));
        // The mother bird's intro, before the window's loop (in real time it would take seconds).
        for (int i = 0; i < 340; ++i) {
            eng::Director::getInstance()->step();
        }
    };
    uint64_t base = 341;
    float standingY = 0;
    game.script = {
        {base + 2, [&] { standingY = rogue->getPlayerBird()->getPositionY(); }},
        {base + 3, [&] { game.button(0, SDL_CONTROLLER_BUTTON_A, true); }},
        {base + 6, [&] { game.button(0, SDL_CONTROLLER_BUTTON_A, false); }},
        {base + 14, [&] { PadWindowGame::quit(); }},
    };
    if (!runWindow(game)) {
        GTEST_SKIP() << "no video driver";
    }
    ASSERT_NE(rogue, nullptr);
    EXPECT_EQ(rogue->getPlayState(), GameScene::kRunning) << "the press started the run";
    EXPECT_TRUE(rogue->getPlayerBird()->getFlying()) << "and the bird jumped";
    EXPECT_GT(rogue->getPlayerBird()->getPositionY(), standingY);
    EXPECT_EQ(game.spy.began, std::vector<int>{PadControl::kTouchIdBase});
}

TEST_F(PadControlTest, InVersusEachPadIsTheNextPlayerAndAPadLeavingPausesTheMatch) {
    PadWindowGame game;
    game.padCount = 3;
    GameSceneTreasure* versus = nullptr;
    game.build = [&] {
        TitleData::loadFor(NextSceneCode::kTreasure);
        eng::Scene* scene = GameSceneTreasure::scene();
        eng::Director::getInstance()->runWithScene(scene);
        versus = dynamic_cast<GameSceneTreasure*>(scene->getChildren().front());
    };
    int playersBeforeUnplug = 0;
    bool pausedAfterUnplug = false, noticeAfterUnplug = false;
    game.script = {
        // The third pad plugged in is player 3: its press joins the match at pad 3.
        {3, [&] { game.button(2, SDL_CONTROLLER_BUTTON_A, true); }},
        {5, [&] { game.button(2, SDL_CONTROLLER_BUTTON_A, false); }},
        {8,
         [&] {
             playersBeforeUnplug = versus->getPlayers();
             game.unplug(2);
         }},
        // The match waits behind its pause question, with the notice; once the question has come
        // up, pad 1's East is Continue.
        {10,
         [&] {
             pausedAfterUnplug = InstructionLayer::showingInstructionCount() == 1;
             noticeAfterUnplug = PadControl::sharePadControl()->isHolding();
         }},
        {40, [&] { game.button(0, SDL_CONTROLLER_BUTTON_B, true); }},
        {42, [&] { game.button(0, SDL_CONTROLLER_BUTTON_B, false); }},
        {80, [&] { PadWindowGame::quit(); }},
    };
    if (!runWindow(game)) {
        GTEST_SKIP() << "no video driver";
    }
    ASSERT_NE(versus, nullptr);
    EXPECT_EQ(playersBeforeUnplug, 3);
    EXPECT_NE(versus->getBird(3), nullptr) << "player 3 keeps its place";
    EXPECT_TRUE(versus->getCountdownStarted());
    EXPECT_TRUE(pausedAfterUnplug);
    EXPECT_TRUE(noticeAfterUnplug);
    EXPECT_EQ(InstructionLayer::showingInstructionCount(), 0) << "Continue answered the pause";
    EXPECT_FALSE(PadControl::sharePadControl()->isHolding()) << "the notice goes when play goes on";
    // Pad 3's press that joined, then pad 1's Continue.
    EXPECT_EQ(game.spy.began, (std::vector<int>{PadControl::kTouchIdBase + 2, PadControl::kTouchIdBase}));
}
