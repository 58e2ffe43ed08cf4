#include "../../core/CoreSceneFixture.h"

#include "data/FloorDto.h"
#include "data/PattenDto.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "scenes/front/LoadingScene.h"
#include "scenes/rogue/GameScene.h"

#include <string>

namespace {

// Rogue play started from the title as a player starts it: the title's rogue button pressed with a
// finger once the title is up, and play on screen.
class TitleToRogueLogTest : public CoreSceneFixture {
protected:
    static eng::Node* buttonWithPicture(eng::Menu* menu, const std::string& picture) {
        for (eng::Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<eng::MenuItemSprite*>(child);
            auto* normal = item ? dynamic_cast<eng::Sprite*>(item->getNormalImage()) : nullptr;
            if (normal && normal->getTexture() && normal->getTexture()->getPath() == picture) {
                return item;
            }
        }
        return nullptr;
    }
    static bool roguePlayRuns() {
        for (eng::Node* child : running()->getChildren()) {
            if (dynamic_cast<GameScene*>(child)) {
                return true;
            }
        }
        return false;
    }
    void startRoguePlayFromTheTitle() {
        eng::Scene* scene = LoadingScene::scene();
        eng::Director::getInstance()->runWithScene(scene);
        step();
        auto* title = dynamic_cast<LoadingScene*>(scene->getChildren().front());
        ASSERT_NE(title, nullptr);
        for (int i = 0; i < 600 && !title->getMenu()->isEnabled(); ++i) {
            step();
        }
        ASSERT_TRUE(title->getMenu()->isEnabled());
        eng::Node* rogue = buttonWithPicture(title->getMenu(), "material/gameMode01.png");
        ASSERT_NE(rogue, nullptr);
        eng::Size size = rogue->getContentSize();
        eng::Vec2 at = rogue->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        touches->touchesBegan({{0, at}});
        touches->touchesEnded({{0, at}});
        for (int i = 0; i < 1200 && !roguePlayRuns(); ++i) {
            step();
        }
        ASSERT_TRUE(roguePlayRuns());
        step(120); // the intro under way
    }
};

TEST_F(TitleToRogueLogTest, AtTheDefaultLevelStartingRoguePlayWritesAtMostTwentyLines) {
    eng::LogCapture info(eng::LogLevel::Info);
    startRoguePlayFromTheTitle();
    std::string all;
    for (const std::string& line : info.lines()) {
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
        floorLines += line.find("]->addFloor(") != std::string::npos;
        speedLines += line.find("]->addFloor-StairSpeed(") != std::string::npos;
        copied += line.find("]->addFloor-InPatten-(") != std::string::npos;
    }
    EXPECT_GT(floors, 1000u);
    EXPECT_EQ(floorLines + copied, floors);
    EXPECT_EQ(speedLines, floorLines);
    EXPECT_TRUE(debug.contains("Loading... data/Inf_Stair_Patten_0000.xml"));
}

} // namespace
