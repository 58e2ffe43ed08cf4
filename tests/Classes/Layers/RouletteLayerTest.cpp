/*
 * Opens the roulette overlay with an ability drawn from a known pool and follows the roll to its
 * end, the buttons each price allows, the planned path of the selector and the bot's choices. The
 * draw, slot position and price reach the overlay through GlobalData, so they are set before it is
 * created. Buttons are pressed by name through the driver, and the outcome is read from the "ok"
 * or "cancel" notification. The overlay removes itself when done, so tests hold a reference to
 * read it afterwards.
 */
#include "../core/CoreSceneFixture.h"

#include "Layers/RouletteLayer.h"
#include "core/MathUtil.h"
#include "core/RougeItemDto.h"
#include "data/XMLLoader.h"
#include "driver/Bot.h"
#include "driver/Buttons.h"
#include "driver/StateDump.h"

#include "engine/Application.h"
#include "engine/Layer.h"
#include "engine/MenuItemSprite.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The environment variable overrides the folder; without it the pictures go to the system's
// temporary directory.
std::string screenshotDir() {
    const char* dir = std::getenv("TWEEBLOOM_SCREENSHOT_DIR");
    return dir ? dir : std::filesystem::temp_directory_path().string();
}

// The roulette over a screen of its own, opened as the confirm dialog opens it: an ability drawn from
// the main ability pool (filled by two birds whose abilities are complete) and taken out of it.
class RouletteLayerTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        GlobalData* g = GlobalData::shareGlobalData();
        g->setIsSound(true);
        g->setLanguage("ENG");
        // The loader is shared and outlives the test, so its language is remembered for TearDown.
        // This is done before the assertions below, which can end SetUp early while TearDown still
        // runs.
        savedLanguage_ = XMLLoader::shareXMLLoader()->getLanguage();
        XMLLoader::shareXMLLoader()->setLanguage("ENG");
        g->initRougeItems();
        g->initRpgs();
        g->initTrophys();
        // The numbers beside these calls are the abilities each one adds. Together they give a
        // pool of five: 30, 40, 14, 12 and 28. A failed assertion here also keeps the test body
        // from running.
        ASSERT_TRUE(g->checkTrophys(100044)); // 30, 40
        ASSERT_TRUE(g->checkTrophys(100040)); // 14, 12, 28
        screen = eng::Layer::create();
        eng::Sprite* sky = eng::Sprite::create("material/sky_w2.png");
        sky->setAnchorPoint({0, 0});
        // Scales the picture to the width of the screen, starting from its corner because of the
        // anchor at 0, 0.
        sky->setScale(GlobalData::screenWidth() / sky->getContentSize().width);
        screen->addChild(sky);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(screen);
        eng::Director::getInstance()->runWithScene(scene);
        step();
        auto* centre = eng::NotificationCenter::getInstance();
        centre->addObserver(
            observer.get(), [this](eng::Ref*) { posted.push_back("ok"); }, RouletteLayer::kOkNotification);
        centre->addObserver(
            observer.get(), [this](eng::Ref*) { posted.push_back("cancel"); },
            RouletteLayer::kCancelNotification);
    }
    void TearDown() override {
        eng::NotificationCenter::getInstance()->removeObserver(observer.get(),
                                                               RouletteLayer::kOkNotification);
        eng::NotificationCenter::getInstance()->removeObserver(observer.get(),
                                                               RouletteLayer::kCancelNotification);
        XMLLoader::shareXMLLoader()->setLanguage(savedLanguage_.c_str());
        CoreSceneFixture::TearDown();
    }

    // Draws from the pool (the drawn ability leaves it) and opens the roulette at that price.
    RouletteLayer* open(int price) {
        GlobalData* g = GlobalData::shareGlobalData();
        std::vector<RougeItemDto*> pool = g->getMainAbilityPool();
        // Scales a random number from 0 up to 1 to an index: with five abilities, 0.5 gives 2.5
        // and so index 2. The pool must not be empty, or pool[index] would read past its end.
        const size_t index = size_t(MathUtil::shareMathUtil()->random01() * float(pool.size()));
        drawn = pool[index]->getRid();
        pool.erase(pool.begin() + std::ptrdiff_t(index));
        // The pool was edited as a copy, so the shortened list has to be stored back before the
        // roulette opens.
        g->setMainAbilityPool(pool);
        g->setItemSelected(RogueItemType(drawn));
        g->setItemSlotPos({200, 700});
        g->setSlotPrice(price);
        RouletteLayer* roulette = RouletteLayer::create();
        screen->addChild(roulette, 9);
        // The frame lets the overlay enter the scene. At price 0 it is already rolling when this
        // returns.
        step();
        return roulette;
    }

    // Lists the buttons afresh on each call. The result points into the member list, so it holds
    // only until the next call refills that list.
    const Button* button(const std::string& name) {
        buttons = Buttons::shareButtons()->list();
        return Buttons::find(buttons, name);
    }

    eng::Layer* screen = nullptr;
    eng::RefPtr<eng::Ref> observer{eng::Node::create()};
    std::vector<std::string> posted;
    std::vector<Button> buttons;
    int drawn = 0;
    std::string savedLanguage_;
};

TEST_F(RouletteLayerTest, ARollOfAnAbilityFromThePoolLandsOnItInTheFourthLapAndPostsOk) {
    for (long seed : {7L, 1429980028L, 99L}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Emptying and refilling the pool undoes the draw of the previous seed, so each seed
        // starts from the same five abilities. Seeding comes before open(), because the draw there
        // uses the random numbers.
        GlobalData::shareGlobalData()->setMainAbilityPool({});
        GlobalData::shareGlobalData()->checkTrophys(100044);
        GlobalData::shareGlobalData()->checkTrophys(100040);
        MathUtil::shareMathUtil()->srand48(seed);
        posted.clear();
        audio()->clearEvents();
        eng::RefPtr<RouletteLayer> roulette(open(100));
        const int cell = roulette->getSelectedCell();
        ASSERT_EQ(RouletteLayer::kCells[size_t(cell)], drawn);
        // The pool's abilities are bright, the rest grey; the drawn one is bright though no longer in
        // the pool.
        for (int i = 0; i < RouletteLayer::kCellCount; ++i) {
            const int type = RouletteLayer::kCells[size_t(i)];
            // These are the five pool abilities. The drawn one is among them too, and naming it
            // first states the rule that it stays lit after leaving the pool.
            const bool pooled =
                type == drawn || type == 30 || type == 40 || type == 14 || type == 12 || type == 28;
            EXPECT_EQ(roulette->isLit(i), pooled) << "cell " << i;
            EXPECT_EQ((roulette->getCell(i)->getColor() == eng::Color3B{100, 100, 100}), !pooled)
                << "cell " << i;
        }
        EXPECT_EQ(roulette->getPriceLabel()->getString(), "100");

        std::string why;
        ASSERT_TRUE(Buttons::press("roll_btn_callback", why)) << why;
        EXPECT_TRUE(roulette->isRolling());
        ASSERT_NE(button("roll_btn_callback"), nullptr);
        EXPECT_FALSE(button("roll_btn_callback")->pressable()) << "the menu is off while it rolls";
        std::vector<int> visited;
        // Runs until the answer is posted, with a cap of 1200 frames so that a roll that never
        // ends fails instead of hanging.
        for (int frame = 0; posted.empty(); ++frame) {
            ASSERT_LT(frame, 60 * 20) << "the roll never ended";
            step();
            // Records one cell for each step of the selector. Checking once a frame misses none,
            // since the shortest wait of 1/16 s is almost four frames.
            if (roulette->getSteps() > int(visited.size())) {
                visited.push_back(roulette->getSelectorCell());
            }
        }
        EXPECT_EQ(posted, std::vector<std::string>{"ok"});
        ASSERT_FALSE(visited.empty());
        EXPECT_EQ(visited.back(), cell);
        for (int v : visited) {
            EXPECT_TRUE(roulette->isLit(v)) << "the selector stopped on grey cell " << v;
        }
        // Three laps pass the drawn cell, the fourth stops on it.
        EXPECT_EQ(std::count(visited.begin(), visited.end(), cell), 4);
        // One sound for each step of the selector, and a single tap for the press that started the
        // roll.
        EXPECT_EQ(audio()->timesPlayed("material/sounds/gamble.wav"), int(visited.size()));
        EXPECT_EQ(audio()->timesPlayed("material/sounds/tap.wav"), 1);
        EXPECT_EQ(roulette->getParent(), nullptr) << "the overlay removes itself";
        // The drawn ability must still be missing after the roll: the overlay neither puts it back
        // nor changes the pool.
        EXPECT_EQ(std::count(GlobalData::shareGlobalData()->getMainAbilityPool().begin(),
                             GlobalData::shareGlobalData()->getMainAbilityPool().end(),
                             GlobalData::shareGlobalData()->getRougeItemById(RogueItemType(drawn))),
                  0)
            << "the roulette leaves the pool to the dialog";
    }
}

// The price decides what can be pressed: 100 rolls or goes back, -1 only goes back, 0 rolls at once.
TEST_F(RouletteLayerTest, ThePriceDecidesTheButtons) {
    struct Case {
        int price;
        bool rollPressable;
        bool hasBack;
        const char* label;
        bool rollsAtOnce;
    };
    // Each case draws another ability without refilling the pool, so the three cases use three of
    // the five. A price of -1 is shown as "100", not as a negative number.
    for (const Case& c : {Case{100, true, true, "100", false}, Case{-1, false, true, "100", false},
                          Case{0, false, false, "0", true}}) {
        SCOPED_TRACE("price " + std::to_string(c.price));
        posted.clear();
        eng::RefPtr<RouletteLayer> roulette(open(c.price));
        EXPECT_EQ(roulette->isRolling(), c.rollsAtOnce);
        const Button* roll = button("roll_btn_callback");
        ASSERT_NE(roll, nullptr);
        EXPECT_EQ(roll->pressable(), c.rollPressable);
        EXPECT_EQ(roll->layer, "RouletteLayer");
        // The button is grey for each price below 1, including 0, where the roll starts without a
        // press.
        EXPECT_EQ((roulette->getRollButton()->getColor() == eng::Color3B{166, 166, 166}), c.price < 1);
        EXPECT_EQ(button("back_btn_callback") != nullptr, c.hasBack);
        EXPECT_EQ(roulette->getPriceLabel()->getString(), c.label);
        if (c.hasBack) {
            // Nothing under the overlay takes the touch: the dump lists it as a pop-up's button.
            const std::string dump = StateDump::shareStateDump()->dump(1);
            EXPECT_NE(dump.find("\"roulette\":{"), std::string::npos) << dump;
            std::string why;
            ASSERT_TRUE(Buttons::press("back_btn_callback", why)) << why;
            // No frame is stepped after the press, so going back posts and removes the overlay
            // within the call itself.
            EXPECT_EQ(posted, std::vector<std::string>{"cancel"});
            EXPECT_EQ(roulette->getParent(), nullptr);
        } else {
            // Stops on the answer or on the overlay's removal, so an overlay that left without
            // posting fails the check below instead of looping forever.
            while (posted.empty() && roulette->getParent()) {
                step();
            }
            EXPECT_EQ(posted, std::vector<std::string>{"ok"});
        }
    }
}

TEST_F(RouletteLayerTest, TheSelectorsWaySkipsGreyCellsAndSlowsDownForItsLastTenSteps) {
    std::array<bool, RouletteLayer::kCellCount> lit{};
    for (int i : {0, 3, 5, 6, 9, 15}) {
        lit[size_t(i)] = true;
    }
    // Each of these is one of the lit cells, as the drawn ability's cell is in a real roll.
    for (int selected : {0, 5, 9, 15}) {
        SCOPED_TRACE("selected " + std::to_string(selected));
        const auto path = RouletteLayer::rollPath(selected, lit);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back().cell, selected);
        // Three laps over six lit cells, the lit cells before the selected one, and the selected
        // cell itself. For cell 5 the lit cells before it are 0 and 3, so the path has 18 + 2 + 1
        // = 21 steps.
        EXPECT_EQ(int(path.size()), 3 * 6 + 1 + int(std::count(lit.begin(), lit.begin() + selected, true)));
        for (const auto& step : path) {
            EXPECT_TRUE(lit[size_t(step.cell)]);
        }
        // Step i waits 1/16 s, times 1 + 1.5 (i - selected - 38) over the last ten.
        EXPECT_FLOAT_EQ(path.front().wait, 0.0625f);
        // The multiplier ends at 1 + 15 = 16, so the last wait is a full second against 1/16 s at
        // the start.
        EXPECT_FLOAT_EQ(path.back().wait, (1 + 1.5f * 10) * 0.0625f);
    }
}

// The bot reads the roulette like a pop-up: it rolls when the roll can be paid for, else goes back.
TEST_F(RouletteLayerTest, TheBotRollsWhenItCanPayAndGoesBackWhenItCannot) {
    for (int price : {100, -1}) {
        SCOPED_TRACE("price " + std::to_string(price));
        posted.clear();
        eng::RefPtr<RouletteLayer> roulette(open(price));
        Bot bot;
        // The bot acts before each frame, as it would in play. The cap of 1800 frames ends the
        // loop if it never settles, and the empty list then fails the check.
        for (uint64_t frame = 1; posted.empty() && frame < 60 * 30; ++frame) {
            bot.beforeStep(frame);
            step();
        }
        EXPECT_EQ(posted, std::vector<std::string>{price > 0 ? "ok" : "cancel"});
        // The step count tells a real roll from an answer given without one: it is above zero only
        // when the price could be paid.
        EXPECT_EQ(roulette->getSteps() > 0, price > 0);
    }
}

TEST_F(RouletteLayerTest, Screenshot) {
    // Adds three new abilities to the five, as 28 and 40 are already there, so the picture shows
    // more lit cells.
    GlobalData::shareGlobalData()->checkTrophys(100036); // 15, 32, 10, 28, 40
    eng::RefPtr<RouletteLayer> roulette(open(100));
    const std::string shot = (std::filesystem::path(screenshotDir()) / "roulette.png").string();
    EXPECT_TRUE(eng::Application::saveScreenshot(shot));
    std::string why;
    ASSERT_TRUE(Buttons::press("roll_btn_callback", why)) << why;
    // With eight abilities lit the roll takes at least 3 × 8 + 1 = 25 steps, so at step 20 the
    // selector is still on its way and the second picture shows it rolling.
    while (roulette->getSteps() < 20) {
        step();
    }
    const std::string rolling = (std::filesystem::path(screenshotDir()) / "roulette-rolling.png").string();
    EXPECT_TRUE(eng::Application::saveScreenshot(rolling));
}

} // namespace
