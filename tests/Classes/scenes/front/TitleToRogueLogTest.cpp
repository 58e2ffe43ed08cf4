/*
 * Starts rogue play from the title by button and checks what that writes to the log. A LogCapture
 * is created before the start, so that it catches the loading lines, and its level decides what it
 * sees. At Info the output must stay short, while at Debug the floor lines are counted against the
 * floors held by the two pattern catalogues in GlobalData.
 */
#include "../../core/CoreSceneFixture.h"

#include "data/FloorDto.h"
#include "data/PattenDto.h"
#include "driver/Buttons.h"
#include "driver/StateDump.h"
#include "engine/Log.h"
#include "scenes/front/LoadingScene.h"

#include <string>
#include <vector>

namespace {

// Rogue play started from the title as a player starts it: the title's rogue button, found by
// name, pressed once the title is up, and play on screen.
class TitleToRogueLogTest : public CoreSceneFixture {
protected:
    static std::string screen() { return StateDump::className(StateDump::currentScreen()); }
    void startRoguePlayFromTheTitle() {
        eng::Director::getInstance()->runWithScene(LoadingScene::scene());
        step();
        const std::string rogue = "direct_start_btn2_callback";
        // Waits up to 600 frames, ten seconds, for the splash to end. found points into all, so
        // both are fetched anew in each pass; if the button never becomes pressable, the press
        // below fails with its reason.
        for (int i = 0; i < 600; ++i) {
            std::vector<Button> all = Buttons::shareButtons()->list();
            const Button* found = Buttons::find(all, rogue);
            if (found && found->pressable()) {
                break;
            }
            step();
        }
        std::string why;
        ASSERT_TRUE(Buttons::press(rogue, why)) << why;
        for (int i = 0; i < 1200 && screen() != "GameScene"; ++i) {
            step();
        }
        ASSERT_EQ(screen(), "GameScene");
        step(120); // the intro under way
    }
};

TEST_F(TitleToRogueLogTest, AtTheDefaultLevelStartingRoguePlayWritesAtMostTwentyLines) {
    eng::LogCapture info(eng::LogLevel::Info);
    startRoguePlayFromTheTitle();
    std::string all;
    for (const std::string& line : info.lines()) {
        // Joined into one text, so a failed limit prints the lines that broke it.
        all += line + "\n";
    }
    EXPECT_LE(info.lines().size(), 20u) << all;
    EXPECT_FALSE(info.contains("Loading... ")) << "the loading lines are debug lines";
    EXPECT_FALSE(info.contains("]->addFloor(")) << "the floor lines are debug lines";
    EXPECT_FALSE(info.contains("DesktopHost:")) << "the host bridge's lines are debug lines";
}

TEST_F(TitleToRogueLogTest, AtDebugLevelEveryFloorOfEveryPatternFileIsLoggedWordForWord) {
    eng::LogCapture debug(eng::LogLevel::Debug);
    startRoguePlayFromTheTitle();
    size_t floors = 0, copied = 0;
    GlobalData* global = GlobalData::shareGlobalData();
    for (const auto* catalogue : {&global->pattenCatalogue(), &global->infPattenCatalogue()}) {
        ASSERT_TRUE(catalogue->exists());
        for (const auto& patten : *catalogue->get()) {
            floors += patten->getFloors().size();
        }
    }
    size_t floorLines = 0, speedLines = 0;
    for (const std::string& line : debug.lines()) {
        // The open bracket keeps the three kinds apart, as "addFloor(" does not match
        // "addFloor-InPatten-(". With 1000 floors, 40 of them copied, there would be 960 floor
        // lines and 960 speed lines.
        floorLines += line.find("]->addFloor(") != std::string::npos;
        speedLines += line.find("]->addFloor-StairSpeed(") != std::string::npos;
        copied += line.find("]->addFloor-InPatten-(") != std::string::npos;
    }
    // Guards the sums below, which empty catalogues would satisfy with 0 = 0.
    EXPECT_GT(floors, 1000u);
    EXPECT_EQ(floorLines + copied, floors);
    EXPECT_EQ(speedLines, floorLines);
    EXPECT_TRUE(debug.contains("Loading... data/Inf_Stair_Patten_0000.xml"));
}

} // namespace
