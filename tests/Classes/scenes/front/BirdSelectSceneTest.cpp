/*
 * Runs the bird selection screen on real data and checks its grid, its dialog, the saved values
 * and the screen it leads to. A test first writes the save, because the screen pays pending
 * crystals, recounts birds and picks its greeting on entry, and then calls open(). From there
 * press() finds a button by name, fires it and steps a frame, while answer() and
 * untilRouletteEnds() let the animations finish before the next press. Results are read from the
 * screen object, from the shared GlobalData and SavedKeys, and from the text of the state dump.
 */
#include "../../core/CoreSceneFixture.h"

#include "Animations/RoleAnimationLayer.h"
#include "Layers/ConfirmLayer.h"
#include "Layers/InstructionLayer.h"
#include "Layers/RouletteLayer.h"
#include "actors/Bird.h"
#include "core/CutinScene.h"
#include "core/SavedKeys.h"
#include "core/TrophyDto.h"
#include "data/XMLLoader.h"
#include "driver/Buttons.h"
#include "driver/StateDump.h"
#include "driver/TitleData.h"
#include "scenes/front/BirdSelectScene.h"
#include "scenes/rogue/GameScene.h"

#include "engine/LabelBMFont.h"
#include "engine/MenuItemSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

#include <string>
#include <vector>

namespace {

// Bird ids are 100000 plus the button tag, so this is the bird with tag 101 in the first cell of
// the grid.
constexpr int kRoot = 100101;

// A bare scene with one layer, registered as the target of the return button and also used to push
// a selection screen off the Director.
eng::Scene* titleScene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::Layer::create());
    return scene;
}

// The bird selection on the shipped data, loaded as the title loads it for rogue mode, driven by
// pressing its buttons by name as a player (or a script reading the dump) does.
class BirdSelectSceneTest : public CoreSceneFixture {
protected:
    // The language is noted before anything that may fail: when the ASSERT below ends SetUp,
    // GoogleTest skips the test body but still runs TearDown, which writes savedLanguage_ back.
    void SetUp() override {
        CoreSceneFixture::SetUp();
        registerScene(NextSceneCode::kLoading, &titleScene);
        savedLanguage_ = XMLLoader::shareXMLLoader()->getLanguage();
        ASSERT_EQ(TitleData::loadFor(NextSceneCode::kBirdSelect), "");
        XMLLoader::shareXMLLoader()->setLanguage("ENG");
    }
    void TearDown() override {
        XMLLoader::shareXMLLoader()->setLanguage(savedLanguage_.c_str());
        CoreSceneFixture::TearDown();
        // The frame cache is one shared instance, so it is emptied to keep frames loaded here out
        // of the next test.
        eng::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
    }

    // The step lets the Director make the new scene the running one before it is looked up. The
    // result is null when the current screen is of another type.
    static BirdSelectScene* open() {
        eng::Director::getInstance()->runWithScene(
            SceneRegistry::shareSceneRegistry()->build(NextSceneCode::kBirdSelect));
        step();
        return showing<BirdSelectScene>();
    }
    template <class T> static T* showing() {
        return dynamic_cast<T*>(const_cast<eng::Node*>(StateDump::currentScreen()));
    }
    // A name may carry a tag after a colon, as in "bird_btn_callback:84", to pick one of several
    // buttons with the same callback. A refused press marks the test as failed, but the ASSERT
    // returns from this helper alone, so the calling test runs on.
    static void press(const std::string& name) {
        std::string why;
        ASSERT_TRUE(Buttons::press(name, why)) << why;
        step();
    }
    // The first button of an open pop-up, and the half second it takes to close.
    static void answer() {
        press("ok_btn_callback");
        // With the step inside press() this makes 41 frames, about 0.68 s at 60 frames a second,
        // which is past the closing time.
        step(40);
    }
    // Gives a single string with the raw text between the brackets, not one entry per pop-up, so
    // callers search in front() for the ids they expect.
    static std::vector<std::string> popups() {
        const std::string dump = StateDump::shareStateDump()->dump(0);
        // The searched key is 10 characters long, hence the 10 below: with the key at 0 and the
        // bracket at 25, the 15 characters from 10 to 24 are taken.
        const size_t at = dump.find("\"popups\":[");
        return {dump.substr(at + 10, dump.find(']', at) - at - 10)};
    }
    // Steps through the transit screen to the next one.
    static void throughTransit() {
        // A cut-in scene counts as transit too. The loop gives up after 400 frames, about 6.7 s,
        // without failing, so the caller has to check which screen it reached; it also returns at
        // once if no transit has begun.
        for (int i = 0; i < 400 && (dynamic_cast<eng::TransitionScene*>(running()) || showing<CutinScene>());
             ++i) {
            step();
        }
    }
    // The roulette is a direct child of the dialog, so it has ended when no such child is left.
    // More than 1200 frames, 20 s, is a failure; without a roulette the loop ends at once.
    static void untilRouletteEnds(const eng::Node* dialog) {
        auto open = [dialog] {
            for (const eng::Node* child : dialog->getChildren()) {
                if (dynamic_cast<const RouletteLayer*>(child)) {
                    return true;
                }
            }
            return false;
        };
        for (int frame = 0; open(); ++frame) {
            ASSERT_LT(frame, 60 * 20);
            step();
        }
    }
    // Writes the save of a returning player. Item 34 in the root bird's slot 0 is what the first
    // roulette gives, so the slots agree with the flag that says it is done.
    static void pastFirstRun(int crystals) {
        SavedKeys::setFirstRouletteDone(true);
        SavedKeys::setRootBirdSlot(0, 34);
        SavedKeys::setExpToken(kRoot, "RPG_EXP_MAIN_SPECIAL", 0, true);
        SavedKeys::setCrystals(crystals);
    }

    std::string savedLanguage_;
};

TEST_F(BirdSelectSceneTest, TheGridHoldsTwelveBirdsInFourTiersWithTheirRanksRewardDotsAndMonkeyRings) {
    pastFirstRun(700);
    // The ring shows progress in sixths: 6 fills it to 100 % and adds the crown, while 3 of 6
    // stops at 50 % without one. These two birds sit in cells 1 and 3.
    SavedKeys::setBossMonkeyProgress(100044, 6);
    SavedKeys::setBossMonkeyProgress(100039, 3);
    BirdSelectScene* select = open();
    ASSERT_NE(select, nullptr);
    GlobalData* g = GlobalData::shareGlobalData();
    EXPECT_TRUE(g->getInShop());
    // Button tags by tier and column. The cells are one flat list, so tier 2, column 1, bird 43,
    // is cell 2 * 3 + 1 = 7.
    const int grid[4][3] = {{101, 44, 501}, {39, 37, 500}, {502, 43, 40}, {36, 57, 84}};
    const auto& cells = select->getCells();
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k) {
            const BirdSelectScene::Cell& cell = cells[size_t(i * 3 + k)];
            SCOPED_TRACE("bird " + std::to_string(cell.bid));
            EXPECT_EQ(cell.tag, grid[i][k]);
            EXPECT_EQ(cell.bid, 100000 + grid[i][k]);
            EXPECT_EQ(cell.tier, i);
            const bool root = cell.bid == kRoot;
            // Stars follow the tier, from 1 in the first row to 4 in the last, except for the root
            // bird, which has neither stars nor a star row.
            EXPECT_EQ(cell.stars, root ? 0 : i + 1);
            EXPECT_EQ(cell.starRow == nullptr, root);
            if (!root) {
                EXPECT_EQ(cell.starRow->getChildren().size(), size_t(i + 1));
            }
            // Every other bird earns its abilities at once; the root bird waits with five slots.
            EXPECT_EQ(cell.complete, !root);
            EXPECT_EQ(cell.rewardDot, root);
            EXPECT_EQ(cell.dot->isVisible(), root);
            EXPECT_EQ(cell.button->getTag(), grid[i][k]);
            // Rows 180 apart from the top, columns at 22 %, 50 % and 78 % of the width.
            EXPECT_FLOAT_EQ(cell.frame->getPositionY(), float(3 - i) * 180 + 270);
            EXPECT_FLOAT_EQ(cell.frame->getPositionX(),
                            GlobalData::screenWidth() * (0.22f + 0.28f * float(k)));
        }
    }
    EXPECT_FLOAT_EQ(cells[1].ring->getPercentage(), 100);
    EXPECT_NE(cells[1].crown, nullptr);
    EXPECT_FLOAT_EQ(cells[3].ring->getPercentage(), 50);
    EXPECT_EQ(cells[3].crown, nullptr);
    EXPECT_FLOAT_EQ(cells[0].ring->getPercentage(), 0);
    // The trained-bird counter is recounted on entry; the root bird's rank follows its taken slots.
    EXPECT_EQ(select->getTrainedBirds(), 11);
    // Twelve birds less the root bird, whose cell is not complete, give 11; the count is saved
    // under the root bird's own id.
    EXPECT_EQ(SavedKeys::getExpInt(kRoot, "RPG_EXP_MAIN_SPECIAL"), 11);
    // pastFirstRun() filled one slot, which gives the count of 1 and leaves the five open slots
    // behind the red dot.
    EXPECT_EQ(g->getTrophyByBirdID(kRoot)->getFinalCount(), 1);
    EXPECT_EQ(g->getTrophyByBirdID(kRoot)->getRedDotCount(), 5);
    EXPECT_EQ(select->getCrystalLabel()->getString(), "700");
    EXPECT_EQ(select->getConfirm(), nullptr) << "a returning player chooses first";
}

TEST_F(BirdSelectSceneTest, EnteringPaysPendingCrystalsAndGreetsByTheCrystalsHeld) {
    struct Case {
        int crystals, pending;
        const char* greeting;
        bool lostAndFound;
    };
    // The greeting goes by the sum after payment: 0 + 30 is greeted like 700 + 0, and differs from
    // it by the additional lost-and-found pop-up.
    for (const Case& c : {Case{0, 0, "info_select_1", false}, Case{0, 30, "info_select_3", true},
                          Case{700, 0, "info_select_3", false}}) {
        SCOPED_TRACE(std::to_string(c.crystals) + " + " + std::to_string(c.pending));
        // The last case's screen goes first, and its pop-ups with it.
        eng::Director::getInstance()->runWithScene(titleScene());
        step();
        // Without this the 30 crystals paid in the second case would still be in the save when the
        // third begins.
        eng::KeyValueStore::getInstance()->clearInMemory();
        pastFirstRun(c.crystals);
        SavedKeys::setPendingCrystals(c.pending);
        BirdSelectScene* select = open();
        EXPECT_EQ(SavedKeys::getCrystals(), c.crystals + c.pending);
        EXPECT_EQ(SavedKeys::getPendingCrystals(), 0);
        EXPECT_EQ(select->getCrystals(), c.crystals + c.pending);
        const std::string shown = popups().front();
        EXPECT_NE(shown.find(c.greeting), std::string::npos) << shown;
        EXPECT_EQ(shown.find("info_lost_and_found") != std::string::npos, c.lostAndFound) << shown;
    }
}

TEST_F(BirdSelectSceneTest, ABirdPressedByNameOpensItsDialogCancelReturnsAndOkStartsRoguePlayWithIt) {
    pastFirstRun(700);
    BirdSelectScene* select = open();
    answer();
    press("bird_btn_callback:84");
    GlobalData* g = GlobalData::shareGlobalData();
    ConfirmLayer* dialog = select->getConfirm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getBird(), 100084);
    EXPECT_EQ(g->getPlayerBid(), 100084);
    // Bird 84 is in the last tier, index 3, so it has 3 + 1 = 4 stars.
    EXPECT_EQ(g->getBirdStar(), 4);
    EXPECT_EQ(g->getCrystalNum(), 700);
    EXPECT_FALSE(select->getReturnButton()->isVisible());
    std::string why;
    EXPECT_FALSE(Buttons::press("bird_btn_callback:44", why)) << "the dialog covers the grid";
    const std::string dump = StateDump::shareStateDump()->dump(0);
    // The text stops after the first slot's price, so the check does not depend on the slots that
    // follow.
    EXPECT_NE(dump.find("\"confirm\":{\"bird\":100084,\"firstRun\":false,\"slots\":[{\"index\":0,\"item\":15,"
                        "\"unlocked\":true,\"price\":0,"),
              std::string::npos)
        << dump;

    // OK and cancel share one callback name and differ by tag: 300 is OK, 301 is cancel.
    press("btn_callback:301");
    EXPECT_EQ(select->getConfirm(), nullptr);
    EXPECT_TRUE(select->getReturnButton()->isVisible());
    EXPECT_TRUE(g->getInShop());
    // The same pointer shows that cancel kept the running screen and did not build a new one.
    EXPECT_EQ(showing<BirdSelectScene>(), select);

    press("bird_btn_callback:44");
    ASSERT_NE(select->getConfirm(), nullptr);
    EXPECT_EQ(g->getBirdStar(), 1);
    press("btn_callback:300");
    EXPECT_FALSE(g->getInShop());
    EXPECT_EQ(g->getNextScene(), NextSceneCode::kGame);
    throughTransit();
    auto* game = showing<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getPlayerBird()->getBid(), 100044);
}

TEST_F(BirdSelectSceneTest, TheReturnButtonLeadsBackToTheTitle) {
    pastFirstRun(700);
    open();
    answer();
    press("return_callback");
    // SetUp registered titleScene for this code, so the transit ends on a plain scene and the last
    // check finds no selection screen.
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kLoading);
    throughTransit();
    EXPECT_EQ(showing<BirdSelectScene>(), nullptr);
}

// A new player meets the root bird's dialog at once: OK and cancel wait, a ring shows the slot to
// buy with the title's 500 crystals, and its roulette always gives the miner.
TEST_F(BirdSelectSceneTest, TheFirstRunGuidesThroughTheFirstRouletteBeforeOk) {
    // pastFirstRun() is left out on purpose, because it would mark the first roulette as done and
    // the dialog would not open by itself.
    ASSERT_TRUE(SavedKeys::applyFirstRunDefaults());
    BirdSelectScene* select = open();
    ConfirmLayer* dialog = select->getConfirm();
    ASSERT_NE(dialog, nullptr) << "the root bird's dialog opens at once";
    EXPECT_EQ(dialog->getBird(), kRoot);
    EXPECT_TRUE(dialog->isFirstRun());
    answer();
    const eng::Color3B grey{166, 166, 166};
    for (eng::MenuItemSprite* item : {dialog->getOkButton(), dialog->getCancelButton()}) {
        EXPECT_FALSE(item->isEnabled());
        // The tint is on the first child of the button's normal image, not on the menu item, so
        // that child is the one to read.
        EXPECT_EQ(item->getNormalImage()->getChildren().front()->getColor(), grey);
    }
    ASSERT_NE(dialog->getFocus(), nullptr);
    EXPECT_EQ(dialog->getFocus()->getPosition(), dialog->getSlot(0).at);
    std::vector<Button> buttons = Buttons::shareButtons()->list();
    std::vector<std::string> pressable;
    for (const Button& b : buttons) {
        if (b.pressable()) {
            pressable.push_back(b.name + ":" + std::to_string(b.tag));
        }
    }
    // Comparing the whole list also proves that the grid, the return button, OK and cancel refuse
    // a press at this moment.
    EXPECT_EQ(pressable, std::vector<std::string>{"unlock_callback:100"}) << Buttons::describe(buttons);

    press("unlock_callback:100");
    // The price is taken at the press, before the roulette has stopped: 500 - 500 leaves 0 in the
    // save and on the label.
    EXPECT_EQ(SavedKeys::getCrystals(), 0);
    EXPECT_EQ(select->getCrystalLabel()->getString(), "0");
    untilRouletteEnds(dialog);
    EXPECT_EQ(SavedKeys::getRootBirdSlot(0), 34) << "the miner";
    EXPECT_TRUE(SavedKeys::getFirstRouletteDone());
    EXPECT_FALSE(dialog->isFirstRun());
    EXPECT_TRUE(dialog->getOkButton()->isEnabled());
    EXPECT_EQ(dialog->getOkButton()->getNormalImage()->getChildren().front()->getColor(),
              (eng::Color3B{255, 255, 255}));
    // The ring has moved from the slot to OK, the next button to press.
    EXPECT_EQ(dialog->getFocus()->getPosition(), dialog->getOkButton()->getPosition());
    EXPECT_FALSE(dialog->getCancelButton()->isEnabled()) << "cancel waits for the next visit";
    EXPECT_NE(popups().front().find("info_rogueitem_34"), std::string::npos);
    answer();
    press("btn_callback:300");
    throughTransit();
    auto* game = showing<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getPlayerBird()->getBid(), kRoot);
}

} // namespace
