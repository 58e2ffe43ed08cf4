#include "CoreSceneFixture.h"

#include "Layers/InstructionLayer.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "data/BackgroundDto.h"
#include "data/StageDto.h"
#include "driver/TitleData.h"
#include "engine/Director.h"
#include "engine/OffscreenCanvas.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "scenes/rogue/GameScene.h"
#include "scenes/stage/TrainingScene.h"
#include "scenes/versus/GameSceneTreasure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Whether the game's texts read on the game's backgrounds, measured rather than looked at.
class LabelContrastTest : public CoreSceneFixture {
protected:
    // Every GameLabel shown on the running screen: it and every node above it visible and not
    // transparent.
    static void shownLabels(eng::Node* node, std::vector<GameLabel*>& out) {
        if (!node->isVisible() || node->getOpacity() == 0) {
            return;
        }
        if (auto* label = dynamic_cast<GameLabel*>(node)) {
            if (!label->getString().empty()) {
                out.push_back(label);
            }
        }
        for (eng::Node* child : node->getChildren()) {
            shownLabels(child, out);
        }
    }
    static eng::Rect worldBox(const eng::Node* node) {
        return node->getParent()->nodeToWorldTransform().applyToRect(node->boundingBox());
    }

    // The screen as drawn, and drawn again with its labels (those under `root`, if given) hidden:
    // each label must be inside the
    // game area, must show (not lie under something), and a label without a ring (text on a
    // board) must stand out from what lies behind it in most of its box.
    void checkScreen(const std::string& name, eng::Node* root = nullptr) {
        std::vector<GameLabel*> labels;
        shownLabels(root ? root : eng::Director::getInstance()->getRunningScene(), labels);
        ASSERT_FALSE(labels.empty()) << name;
        eng::OffscreenCanvas with, without;
        ASSERT_TRUE(with.isValid() && without.isValid());
        with.drawScene();
        for (GameLabel* l : labels) {
            l->setVisible(false);
        }
        without.drawScene();
        for (GameLabel* l : labels) {
            l->setVisible(true);
        }
        const float left = (GlobalData::screenWidth() - GlobalData::gameWidth()) / 2;
        for (GameLabel* label : labels) {
            std::string what = name + ": \"" + label->getString() + "\"";
            eng::Rect box = worldBox(label);
            float ring = label->getOutlineWidth();
            EXPECT_GE(box.minX() - ring, left - 0.5f) << what << " runs out of the game area";
            EXPECT_LE(box.maxX() + ring, left + GlobalData::gameWidth() + 0.5f)
                << what << " runs out of the game area";
            EXPECT_GE(box.minY(), -0.5f) << what;
            EXPECT_LE(box.maxY(), GlobalData::screenHeight() + 0.5f) << what;
            int shown = 0, area = 0, standsOut = 0;
            for (int y = std::max(0, int(box.minY())); y < std::min(1138, int(box.maxY())); ++y) {
                for (int x = std::max(0, int(box.minX())); x < std::min(854, int(box.maxX())); ++x) {
                    eng::Color4B a = with.pixelAt(x, y), b = without.pixelAt(x, y);
                    ++area;
                    shown += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
                    standsOut +=
                        GameLabel::contrast(label->getColor(), eng::Color3B{b.r, b.g, b.b}) >= 3 ? 1 : 0;
                }
            }
            ASSERT_GT(area, 0) << what;
            EXPECT_GT(shown, std::max(40, area / 50)) << what << " is hidden by what is drawn over it";
            if (ring <= 0) {
                EXPECT_GE(standsOut, area * 95 / 100) << what << " does not stand out from its board";
            }
        }
    }
};

// The styles the game's labels are made in, with the faces the screens give them.
struct StyleCase {
    const char* use;
    LabelStyle style;
};
std::vector<StyleCase> ringedStyles() {
    return {{"button caption", GameLabel::caption(30)},
            {"price tag", GameLabel::price(28)},
            {"name of a good", GameLabel::tag(22, 170)},
            {"stage-clear notice", GameLabel::banner(40, {220, 120, 180})},
            {"versus join label", GameLabel::banner(26, {229, 0, 79})},
            {"pop-up title", GameLabel::banner(34, {241, 145, 73})},
            {"stage title", GameLabel::banner(48, {213, 85, 157})},
            {"title status", GameLabel::banner(30, {255, 100, 100})},
            {"READY", GameLabel::banner(40, GameLabel::kWhite)}};
}

TEST_F(LabelContrastTest, EveryLabelStandsOutFromEveryPixelOfEveryBackgroundOfTheGame) {
    // A pixel of any colour contrasts with the face or with the ring by at least the square root of
    // the ring's contrast with the face: at least that much on the pictures below, pixel by pixel.
    const char* const backgrounds[] = {"material/trees_w2_b.png",
                                       "material/trees_w2_a.png",
                                       "material/hills_w2.png",
                                       "material/sky_w2.png",
                                       "material/boss_w2.png",
                                       "material/volcano_w2.png",
                                       "material/stage_board_bg2.png",
                                       "material/trees_w1.png",
                                       "material/trees_w3.png",
                                       "material/sky_w1.png",
                                       "material/sky_w3.png",
                                       "material/hills_w1.png",
                                       "material/hills_w3.png",
                                       "material/boss_w1.png",
                                       "material/boss_w3.png",
                                       "material/loading/WOQ_GR.jpg",
                                       "material/tmp.png",
                                       "material/instructions/i_cancel_btn.png",
                                       "material/instructions/i_default_bg.png",
                                       "material/messagebox.png",
                                       "material/VSscere.png",
                                       "material/IPADscrenFrame.png",
                                       "material/stage.png",
                                       "material/choose_scene_ui/cs_ui_bg_a.png"};
    std::vector<std::string> all(std::begin(backgrounds), std::end(backgrounds));
    for (int boss = 1; boss <= 6; ++boss) {
        for (int frame = 0; frame < 3; ++frame) {
            char name[64];
            std::snprintf(name, sizeof name, "material/boss_bg_%02d_%d.jpg", boss, frame);
            all.push_back(name);
        }
    }
    // Every colour the pictures have, once.
    std::unordered_set<uint32_t> colours;
    for (const std::string& picture : all) {
        eng::Texture* t = eng::TextureCache::getInstance()->addImage(picture);
        const std::vector<uint8_t>& px = t->getPixels();
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            if (px[i + 3] >= 128) {
                colours.insert(uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2]);
            }
        }
    }
    ASSERT_GT(colours.size(), 1000u);
    for (const StyleCase& c : ringedStyles()) {
        eng::Color3B face = c.style.face, ring = GameLabel::ringFor(c.style);
        EXPECT_GE(GameLabel::contrast(face, ring), GameLabel::kRingContrast) << c.use;
        float worst = 21;
        for (uint32_t rgb : colours) {
            eng::Color3B bg{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
            worst = std::min(worst, std::max(GameLabel::contrast(face, bg), GameLabel::contrast(ring, bg)));
        }
        EXPECT_GE(worst, std::sqrt(GameLabel::kRingContrast) - 0.01f) << c.use;
    }
}

TEST_F(LabelContrastTest, LabelsReadWhereTheScreensOfTheGamePutThem) {
    TitleData::loadFor(NextSceneCode::kGame);
    GlobalData::shareGlobalData()->initRougeItems();

    // Rogue play: goods with their tags beside the walls, the stage-clear notice, and the return
    // question, over the background of every boss stage.
    for (int stage = 1; stage <= 7; ++stage) {
        GlobalData::shareGlobalData()->setBossTest(stage);
        eng::Director::getInstance()->reset();
        eng::Scene* scene = GameScene::scene();
        eng::Director::getInstance()->runWithScene(scene);
        auto* game = dynamic_cast<GameScene*>(scene->getChildByTag(100));
        ASSERT_NE(game, nullptr);
        // No monster drops in (with its hint over everything) while the labels are measured.
        game->setMonsterDrops(false);
        // The opening hint holds the intro until its OK.
        step(30);
        InstructionLayer* hint = nullptr;
        for (eng::Node* child : game->getChildren()) {
            hint = hint ? hint : dynamic_cast<InstructionLayer*>(child);
        }
        if (hint) {
            hint->ok_btn_callback(nullptr);
        }
        step(340);
        game->turnBackground(false);
        game->addStairRow(4, "00-0n0n0n07007");
        game->addStairRow(6, "00-0n0n0n00770");
        game->onSort();
        game->displayNotification("Stage clear! 3", 0.4f);
        step(100);
        checkScreen("rogue play, boss stage " + std::to_string(stage - 1));
        InstructionLayer* question = InstructionLayer::showInstructionBy("info_return_confirm", game, false);
        ASSERT_NE(question, nullptr);
        checkScreen("the return question, boss stage " + std::to_string(stage - 1), question);
    }
    GlobalData::shareGlobalData()->setBossTest(0);

    // Versus before the start, on each of its background themes.
    std::set<int> themes;
    for (long seed = 1; seed < 200 && themes.size() < 5; ++seed) {
        eng::Director::getInstance()->reset();
        MathUtil::shareMathUtil()->srand48(seed);
        eng::Scene* scene = GameSceneTreasure::scene();
        eng::Director::getInstance()->runWithScene(scene);
        auto* versus = dynamic_cast<GameSceneTreasure*>(scene->getChildren().front());
        ASSERT_NE(versus, nullptr);
        if (!themes.insert(versus->getTheme()).second) {
            continue;
        }
        step(2);
        checkScreen("versus, theme " + std::to_string(versus->getTheme()));
    }
    EXPECT_EQ(themes.size(), 5u);
}

// Stage play: the clock's and the coins' counts on their boxes, its return question, and the result
// board over the dimmed play, over the background of each kind the shipped stages start on.
TEST_F(LabelContrastTest, StagePlaysLabelsReadOnEveryBackgroundTheStagesStartOn) {
    TitleData::loadFor(NextSceneCode::kTraining);
    GlobalData* global = GlobalData::shareGlobalData();
    std::set<std::string> backgrounds;
    int boards = 0;
    for (int n = 1; n <= int(global->getStages()->size()); ++n) {
        const StageDto* stage = (*global->getStages())[size_t(n - 1)].get();
        if (stage->getBackGrounds().empty() ||
            !backgrounds.insert(stage->getBackGrounds()[0]->getBgUrl()).second) {
            continue;
        }
        const std::string name =
            "stage " + std::to_string(n) + " on " + stage->getBackGrounds()[0]->getBgUrl();
        eng::Director::getInstance()->reset();
        global->setPlayingStage(n);
        eng::Scene* scene = TrainingScene::scene();
        eng::Director::getInstance()->runWithScene(scene);
        auto* play = dynamic_cast<TrainingScene*>(scene->getChildByTag(TrainingScene::kPlayLayerTag));
        ASSERT_NE(play, nullptr) << name;
        step(2);
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        touches->touchesBegan({{0, {600, 400}}});
        touches->touchesEnded({{0, {600, 400}}});
        // The clock's box has moved into its place above the coins.
        step(60);
        ASSERT_EQ(play->getPlayState(), TrainingScene::kRunning) << name;
        checkScreen("stage play, " + name);
        ASSERT_TRUE(play->showPausePopup()) << name;
        InstructionLayer* question = nullptr;
        for (eng::Node* child : play->getChildren()) {
            question = question ? question : dynamic_cast<InstructionLayer*>(child);
        }
        ASSERT_NE(question, nullptr) << name;
        step(30);
        checkScreen("the stage's return question, " + name, question);
        question->cancel_btn_callback(nullptr);
        step(30);
        // A finish at once: a stage that gives a star for it (a time target) shows its results; the
        // others go back to the card.
        play->gameOver(true);
        if (!play->getResultOverlay()) {
            continue;
        }
        ++boards;
        step(300);
        // Enough stars for a new reward on the map: its hint comes up over the board first.
        for (eng::Node* child : play->getResultOverlay()->getChildren()) {
            if (auto* hint = dynamic_cast<InstructionLayer*>(child)) {
                step(30);
                checkScreen("the new reward's hint, " + name, hint);
                hint->ok_btn_callback(nullptr);
                step(30);
                break;
            }
        }
        checkScreen("stage results, " + name, play->getResultOverlay());
    }
    EXPECT_GE(backgrounds.size(), 4u);
    EXPECT_GE(boards, 2);
}

} // namespace
