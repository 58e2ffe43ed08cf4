/*
 * Opens instruction pop-ups over an asking layer and checks how often they may show, how they are
 * laid out and stacked, and how they close. Six catalogue records differ only in show type,
 * confirm flag and wizard flag, so each test picks the id with the trait it needs. The asker owns
 * a moving node that reveals whether it is paused, and two observers record what the pop-ups post.
 * The list of open pop-ups and the wizard flag are static, and closing takes time, so tests step
 * frames after pressing a button before they check the outcome.
 */
#include "../core/CoreSceneFixture.h"

#include "Layers/InstructionLayer.h"
#include "core/SavedKeys.h"
#include "data/InstructionDto.h"
#include "engine/Action.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace {

// One row of the test catalogue. showMax limits the once-only and per-run types, while a
// kShowAlways record shows again even after its count has passed 1.
struct Record {
    const char* id;
    int showType;
    int showMax;
    // A value of 1 makes the pop-up bring the wizard, unless one is already there.
    int oldMan;
    // True gives the pop-up two buttons, ok and cancel, in place of one.
    bool confirm;
};

class InstructionLayerTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        // Starting from a fresh dictionary leaves just the records below. Each is stored under the
        // same id it carries.
        auto& dictionary = GlobalData::shareGlobalData()->instructionCatalogue().recreate();
        const Record records[] = {
            {"always", InstructionLayer::kShowAlways, 1, 0, false},
            {"once", InstructionLayer::kShowPerInstallation, 1, 0, false},
            {"per_run", InstructionLayer::kShowPerRun, 1, 0, false},
            {"question", InstructionLayer::kShowAlways, 1, 0, true},
            {"wizard_a", InstructionLayer::kShowAlways, 1, 1, false},
            {"wizard_b", InstructionLayer::kShowAlways, 1, 1, false},
        };
        for (const Record& r : records) {
            InstructionDto* dto = InstructionDto::create();
            dto->setId(r.id);
            dto->setDescription("First line.||Second line.|");
            dto->setShowType(r.showType);
            dto->setShowMax(r.showMax);
            dto->setOldMan(r.oldMan);
            dto->setConfirm(r.confirm);
            dictionary[r.id] = dto;
        }
        asker = eng::Layer::create();
        scene = eng::Scene::create();
        scene->addChild(asker);
        eng::Director::getInstance()->runWithScene(scene);
        step();
        // Something of the asker's own that the pop-up must hold still.
        mover = eng::Node::create();
        asker->addChild(mover);
        // 600 units in 10 s is about one unit a frame, so two frames give a visible change, and
        // the move outlasts every test that looks at it.
        mover->runAction(eng::MoveBy::create(10, eng::Vec2(600, 0)));
        eng::NotificationCenter::getInstance()->addObserver(
            observer.get(), [this](eng::Ref*) { posted.push_back("ok"); }, InstructionLayer::kOkNotification);
        eng::NotificationCenter::getInstance()->addObserver(
            observer.get(), [this](eng::Ref*) { posted.push_back("cancel"); },
            InstructionLayer::kCancelNotification);
    }
    void TearDown() override {
        // Both registrations share this observer and capture the fixture, so they go before the
        // fixture does.
        eng::NotificationCenter::getInstance()->removeAllObservers(observer.get());
        CoreSceneFixture::TearDown();
    }
    // Looks in the pop-up's picture for menus and returns their items in child order, so in a
    // two-button pop-up index 0 is the left one. Other children, such as the text, are skipped.
    static std::vector<eng::MenuItem*> buttons(InstructionLayer* popup) {
        std::vector<eng::MenuItem*> items;
        for (eng::Node* child : popup->getPicture()->getChildren()) {
            if (auto* menu = dynamic_cast<eng::Menu*>(child)) {
                for (eng::Node* item : menu->getChildren()) {
                    items.push_back(dynamic_cast<eng::MenuItem*>(item));
                }
            }
        }
        return items;
    }
    // Tells whether the asker is running by comparing the mover's position across two frames. The
    // call itself advances time, which matters to tests that count frames.
    bool moverMoves() {
        float x = mover->getPositionX();
        step(2);
        return mover->getPositionX() != x;
    }

    eng::Scene* scene = nullptr;
    eng::Layer* asker = nullptr;
    eng::Node* mover = nullptr;
    eng::RefPtr<eng::Node> observer{eng::Node::create()};
    std::vector<std::string> posted;
};

TEST_F(InstructionLayerTest, ShowCountsFollowTheShowType) {
    struct Case {
        const char* id;
        bool counted;
        std::vector<bool> shownOnEachRequest;
        int storedCount;
    } cases[] = {
        {"always", true, {true, true, true}, 3},
        {"once", true, {true, false, false}, 1},
        {"once", false, {true, true, true}, 1}, // uncounted: shown, count unchanged
        {"per_run", true, {true, false}, 1},
    };
    // The cases share one store and run in order. The uncounted "once" row expects a stored count
    // of 1 because the counted row before it left that value.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.counted ? " counted" : " uncounted"));
        for (bool expected : c.shownOnEachRequest) {
            InstructionLayer* popup = InstructionLayer::showInstructionBy(c.id, asker, c.counted);
            EXPECT_EQ(popup != nullptr, expected);
            if (popup) {
                // Each pop-up must be closed, with time to finish closing, before the next
                // request. An id that is still open is refused, which would look like a limit
                // being reached.
                popup->ok_btn_callback(nullptr);
                step(40);
            }
        }
        EXPECT_EQ(InstructionLayer::getInstructionShowCountBy(c.id), c.storedCount);
    }
    // A new rogue run clears the per-run counts only.
    InstructionLayer::clearInstructionShowCount(InstructionLayer::kShowPerRun);
    EXPECT_EQ(InstructionLayer::getInstructionShowCountBy("per_run"), 0);
    EXPECT_EQ(InstructionLayer::getInstructionShowCountBy("once"), 1);
    EXPECT_NE(InstructionLayer::showInstructionBy("per_run", asker, true), nullptr);
    // Stored: a later launch still refuses the once-only pop-up.
    eng::KeyValueStore::getInstance()->clearInMemory();
    // Shows that the values in memory are really gone; otherwise the check after reopening would
    // prove nothing about the file.
    EXPECT_EQ(InstructionLayer::getInstructionShowCountBy("once"), 0) << "store not cleared";
    // Reading the file again stands in for a new launch: the count of 1 can come only from what
    // was written to disk.
    eng::KeyValueStore::getInstance()->open(eng::KeyValueStore::getInstance()->getPath());
    EXPECT_EQ(InstructionLayer::getInstructionShowCountBy("once"), 1);
    EXPECT_EQ(InstructionLayer::showInstructionBy("once", asker, true), nullptr);
}

TEST_F(InstructionLayerTest, UnknownOrAlreadyOpenIdShowsNothing) {
    EXPECT_EQ(InstructionLayer::showInstructionBy("no_such_id", asker, true), nullptr);
    InstructionLayer* first = InstructionLayer::showInstructionBy("always", asker, true);
    ASSERT_NE(first, nullptr);
    // The refusal comes from the first pop-up being open and not from a limit, since this record's
    // type has none. The count of open pop-ups stays at 1.
    EXPECT_EQ(InstructionLayer::showInstructionBy("always", asker, true), nullptr);
    EXPECT_EQ(InstructionLayer::showingInstructionCount(), 1);
    EXPECT_EQ(first->getZOrder(), 10000);
    EXPECT_EQ(first->getPriority(), -150);
}

TEST_F(InstructionLayerTest, ButtonsSitAtTheCentreOrSymmetricallyAroundIt) {
    // Both are opened uncounted, because only the layout matters here. The pair is checked against
    // the size of the first picture, so the two pictures are taken to be equally large.
    InstructionLayer* single = InstructionLayer::showInstructionBy("always", asker, false);
    InstructionLayer* pair = InstructionLayer::showInstructionBy("question", asker, false);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(pair, nullptr);
    float w = single->getPicture()->getContentSize().width;
    float h = single->getPicture()->getContentSize().height;

    auto one = buttons(single);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0]->getPositionX(), 0.5f * w);
    EXPECT_FLOAT_EQ(one[0]->getPositionY(), 0.27f * h);

    auto two = buttons(pair);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_LT(two[0]->getPositionX(), 0.5f * w);
    // Positions that add up to the full width have their midpoint at half the width, so the two
    // buttons are mirror images around the centre.
    EXPECT_FLOAT_EQ(two[0]->getPositionX() + two[1]->getPositionX(), w);
    float buttonWidth = two[0]->getContentSize().width;
    // The centres lie 1.1 button widths apart, which leaves a gap of a tenth of a width between
    // the buttons. The tolerance allows for float rounding when two larger positions are
    // subtracted.
    EXPECT_NEAR(two[1]->getPositionX() - two[0]->getPositionX(), 1.1f * buttonWidth, 1e-3f);
    // The second pop-up lies under the first, in drawing and in touch order.
    EXPECT_EQ(pair->getZOrder(), 9998);
    EXPECT_GT(pair->getPriority(), single->getPriority());
}

TEST_F(InstructionLayerTest, BirdPopupIsAlwaysCountedAndLaidOutLower) {
    InstructionLayer::showBirdInstructionBy("once", asker);
    // No counted flag is passed here, yet the count goes up.
    EXPECT_EQ(InstructionLayer::getInstructionShowCountBy("once"), 1);
    InstructionLayer* bird = nullptr;
    for (eng::Node* child : asker->getChildren()) {
        // Keeps the first pop-up found among the asker's children, as the test gets no pointer
        // from the call that showed it.
        bird = bird ? bird : dynamic_cast<InstructionLayer*>(child);
    }
    ASSERT_NE(bird, nullptr);
    float h = bird->getPicture()->getContentSize().height;
    auto one = buttons(bird);
    ASSERT_EQ(one.size(), 1u);
    // Lower than the 0.27 of the height used by an ordinary pop-up.
    EXPECT_FLOAT_EQ(one[0]->getPositionY(), 0.11f * h);
    // No title line: the description and the menu are all the picture holds.
    EXPECT_EQ(bird->getPicture()->getChildrenCount(), 2u);

    bird->ok_btn_callback(nullptr);
    step(40);
    // The first showing used up the limit of 1, so this request must open nothing, which is seen
    // from the count of open pop-ups.
    InstructionLayer::showBirdInstructionBy("once", asker);
    EXPECT_EQ(InstructionLayer::showingInstructionCount(), 0) << "shown past its limit";
}

TEST_F(InstructionLayerTest, TappingTwiceQuicklyClosesOnceAndResumesTheAsker) {
    InstructionLayer* popup = InstructionLayer::showInstructionBy("question", asker, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(moverMoves()) << "the asker runs on under the pop-up";
    // The pop-up has to keep running while its asker is held, or its closing animation could not
    // play and nothing would be posted.
    EXPECT_FALSE(popup->isPaused());

    // Three presses before any frame passes: the first decides the answer, and the later ok and
    // cancel must be ignored.
    popup->ok_btn_callback(nullptr);
    popup->ok_btn_callback(nullptr);
    popup->cancel_btn_callback(nullptr);
    // The answer is posted when the shrinking ends, which falls between 20 and 40 frames after the
    // press.
    step(20);
    EXPECT_TRUE(posted.empty()) << "posted before the pop-up had shrunk";
    step(20);
    EXPECT_EQ(posted, std::vector<std::string>{"ok"});
    EXPECT_EQ(InstructionLayer::showingInstructionCount(), 0);
    EXPECT_TRUE(moverMoves());

    // The same id opens again because the closed pop-up has left the list of open ones. The
    // answers gather in one list, so "cancel" follows the earlier "ok".
    popup = InstructionLayer::showInstructionBy("question", asker, true);
    ASSERT_NE(popup, nullptr);
    popup->cancel_btn_callback(nullptr);
    step(40);
    EXPECT_EQ(posted, (std::vector<std::string>{"ok", "cancel"}));
}

TEST_F(InstructionLayerTest, StackedPopupsKeepTheAskerPausedUntilTheLastCloses) {
    InstructionLayer* lower = InstructionLayer::showInstructionBy("always", asker, true);
    InstructionLayer* upper = InstructionLayer::showInstructionBy("once", asker, true);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    // Closing one of two must not resume the asker. It stays held while the count goes from 2 to 1
    // and moves again once the other has closed too.
    upper->ok_btn_callback(nullptr);
    step(40);
    EXPECT_EQ(InstructionLayer::showingInstructionCount(), 1);
    EXPECT_FALSE(moverMoves());
    lower->ok_btn_callback(nullptr);
    step(40);
    EXPECT_TRUE(moverMoves());
}

TEST_F(InstructionLayerTest, OnlyTheFirstOfTwoWizardPopupsBringsTheWizard) {
    InstructionLayer* first = InstructionLayer::showInstructionBy("wizard_a", asker, true);
    InstructionLayer* second = InstructionLayer::showInstructionBy("wizard_b", asker, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->getWizard(), nullptr);
    // The second record asks for the wizard as well but gets none, as one is already on screen.
    EXPECT_EQ(second->getWizard(), nullptr);
    EXPECT_TRUE(InstructionLayer::isOldManShowing());
    // Holding a reference keeps the wizard valid after it leaves the asker, so its parent can
    // still be read at the end.
    eng::RefPtr<eng::Node> wizard(first->getWizard());
    // The wizard hangs on the asker and not on the pop-up, so it does not vanish with the pop-up
    // and has to be removed separately.
    EXPECT_EQ(wizard->getParent(), asker);
    step(15);
    EXPECT_FLOAT_EQ(wizard->getPositionY(), 0.0f);

    first->ok_btn_callback(nullptr);
    // After 31 frames the pop-up has closed and the flag is clear. The wizard gets 15 more frames
    // to leave the asker.
    step(31);
    EXPECT_FALSE(InstructionLayer::isOldManShowing());
    step(15);
    EXPECT_EQ(wizard->getParent(), nullptr) << "the wizard stayed after its pop-up closed";
}

TEST_F(InstructionLayerTest, PopupLeavingWithItsScreenCanBeShownAgain) {
    ASSERT_NE(InstructionLayer::showInstructionBy("wizard_a", asker, false), nullptr);
    EXPECT_TRUE(InstructionLayer::isOldManShowing());
    // No button is pressed: the pop-up goes away with its scene, and the static list and wizard
    // flag must be cleared on that path too. A stale entry would make the id count as open and
    // block the last request.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    step(2);
    EXPECT_EQ(InstructionLayer::showingInstructionCount(), 0);
    EXPECT_FALSE(InstructionLayer::isOldManShowing());
    // The new scene acts as the asker, because the fixture's plain pointers belong to the scene
    // that was just replaced.
    eng::Node* next = eng::Director::getInstance()->getRunningScene();
    EXPECT_NE(InstructionLayer::showInstructionBy("wizard_a", next, false), nullptr);
}

TEST_F(InstructionLayerTest, PopupSwallowsTouchesBelowIt) {
    // Claims and counts each touch that reaches it, so a count of 0 means the pop-up took the
    // touch first.
    struct Catcher : eng::Layer {
        bool onTouchBegan(eng::Touch*) override {
            ++touches;
            return true;
        }
        int touches = 0;
    };
    auto* below = eng::createRef<Catcher>();
    below->setTouchMode(eng::Layer::TouchMode::OneByOne);
    below->setTouchEnabled(true);
    scene->addChild(below);
    ASSERT_NE(InstructionLayer::showInstructionBy("always", asker, true), nullptr);
    step();
    eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
    // The point lies near a corner, away from the pop-up's buttons, so the pop-up must hold back
    // touches outside them as well. The matching end call closes touch 1 again.
    touches->touchesBegan({{1, eng::Vec2(10, 10)}});
    touches->touchesEnded({{1, eng::Vec2(10, 10)}});
    EXPECT_EQ(below->touches, 0);
}

} // namespace
