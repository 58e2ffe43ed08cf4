/*
 * Checks how a pad reaches the menus and the bird. One test calls the focus search alone, over a
 * hand-made set of buttons; the others run a rogue scene, feed pad events to the director's
 * dispatcher and read back through PadControl which button has the focus, which player a pad is,
 * and what became of the pop-up or the touches. PadControl is shared between tests, so the fixture
 * resets it on both sides of a test and registers two hints to pop up.
 */
#include "../scenes/rogue/RogueSceneFixture.h"
#include "Layers/InstructionLayer.h"
#include "data/InstructionDto.h"
#include "driver/Buttons.h"
#include "input/PadControl.h"
#include "input/PadFocus.h"

#include "engine/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

Button at(const char* name, float x, float y) {
    Button b;
    b.name = name;
    b.x = x;
    b.y = y;
    b.w = b.h = 60;
    b.enabled = b.visible = true;
    return b;
}

} // namespace

// The title's shape: three mode buttons along the bottom, two switches in the top-left corner.
TEST(PadFocusTest, TheDPadGoesToTheNearestButtonThatWayPreferringOnesStraightAlong) {
    const std::vector<Button> title = {at("stage", 202, 90), at("rogue", 427, 90), at("versus", 652, 90),
                                       at("sound", 40, 1100), at("music", 120, 1100)};
    using D = PadFocus::Direction;
    struct Case {
        const char* from;
        D way;
        const char* to; // nullptr: nothing that way
    };
    // Up from stage at x 202, music and sound are both 1010 higher, but music is 82 to the side
    // and sound 162, so music wins. Down from music finds stage in the same way: 82 to the side
    // against 307 for rogue.
    const Case cases[] = {
        {"rogue", D::Left, "stage"}, {"rogue", D::Right, "versus"}, {"stage", D::Right, "rogue"},
        {"rogue", D::Down, nullptr}, {"versus", D::Right, nullptr}, {"stage", D::Up, "music"},
        {"rogue", D::Up, "music"},   {"sound", D::Right, "music"},  {"music", D::Down, "stage"},
        {"music", D::Left, "sound"},
    };
    for (const Case& c : cases) {
        const Button* from = nullptr;
        for (const Button& b : title) {
            from = b.name == c.from ? &b : from;
        }
        const Button* to = PadFocus::next(title, *from, c.way);
        EXPECT_EQ(to ? to->name : std::string("none"), c.to ? c.to : "none") << c.from << " " << int(c.way);
    }
    EXPECT_EQ(PadFocus::byDefault(title, 854, 1138)->name, "rogue");

    // Only what a press would reach, on the screen, and no play field or versus pad, takes the focus.
    std::vector<Button> mixed = title;
    // Seven entries, four of them unfit: stage is covered, rogue is off the left edge, and the two
    // added last are the pad and the field. Versus, sound and music remain, with versus first.
    mixed[0].covered = true;
    mixed[1].x = -30;
    mixed.push_back(at("pad1", 50, 100));
    mixed.push_back(at("ccTouchBegan", 427, 569));
    std::vector<Button> focusable = PadFocus::focusable(mixed, 854, 1138);
    ASSERT_EQ(focusable.size(), 3u);
    EXPECT_EQ(focusable[0].name, "versus");
}

class PadMenusTest : public RogueSceneTest {
protected:
    void SetUp() override {
        RogueSceneTest::SetUp();
        // A pad left connected by an earlier test would still hold a player's place, so the reset
        // comes before install.
        PadControl::sharePadControl()->reset();
        PadControl::sharePadControl()->install();
        // Two hints: one with OK alone, one asking OK or cancel.
        auto& dictionary = GlobalData::shareGlobalData()->instructionCatalogue().recreate();
        for (bool confirm : {false, true}) {
            InstructionDto* dto = InstructionDto::create();
            dto->setId(confirm ? "pad_confirm" : "pad_hint");
            dto->setDescription("A hint.|");
            dto->setShowType(InstructionLayer::kShowAlways);
            dto->setShowMax(1);
            dto->setConfirm(confirm);
            dictionary[dto->getId()] = dto;
        }
    }
    void TearDown() override {
        PadControl::sharePadControl()->reset();
        RogueSceneTest::TearDown();
    }
    // Connecting and disconnecting do not concern a button, so those calls leave b at its default;
    // a Pressed without b means South.
    static void feed(eng::PadEvent::Kind kind, int pad, eng::PadButton b = eng::PadButton::South) {
        eng::Director::getInstance()->getPadDispatcher()->feed({kind, pad, b});
    }
    static void press(int pad, eng::PadButton b) {
        feed(eng::PadEvent::Kind::Pressed, pad, b);
        feed(eng::PadEvent::Kind::Released, pad, b);
    }
    static std::string focusName() {
        Button b;
        return PadControl::sharePadControl()->focused(b) ? b.name : "none";
    }
};

TEST_F(PadMenusTest, APopUpIsAnsweredWithTheFocusAndSouthThenSouthPlays) {
    InstructionLayer::showInstructionBy("pad_hint", game, false);
    step(30);
    ASSERT_EQ(InstructionLayer::showingInstructionCount(), 1);
    EXPECT_EQ(focusName(), "none") << "no pad, no focus ring";
    feed(eng::PadEvent::Kind::Connected, 0);
    EXPECT_EQ(focusName(), "ok_btn_callback");
    press(0, eng::PadButton::South);
    step(30);
    EXPECT_EQ(InstructionLayer::showingInstructionCount(), 0);
    playIntro();
    EXPECT_EQ(focusName(), "none") << "the field is played, not pointed at";
    press(0, eng::PadButton::South);
    step();
    EXPECT_EQ(game->getPlayState(), GameScene::kRunning);
    EXPECT_TRUE(bird->getFlying());
}

TEST_F(PadMenusTest, EastTakesThePopUpsWayBackAndTheDPadMovesBetweenItsButtons) {
    feed(eng::PadEvent::Kind::Connected, 0);
    InstructionLayer::showInstructionBy("pad_confirm", game, false);
    step(30);
    ASSERT_EQ(InstructionLayer::showingInstructionCount(), 1);
    // The focus has to start on the left button of the two: from the right one, Right would find
    // nothing and the names would be equal.
    std::string start = focusName();
    press(0, eng::PadButton::Right);
    std::string right = focusName();
    press(0, eng::PadButton::Left);
    EXPECT_NE(start, right) << "two buttons side by side";
    EXPECT_EQ(focusName(), start);
    int cancels = 0;
    eng::RefPtr<eng::Node> listener(eng::Node::create());
    eng::NotificationCenter::getInstance()->addObserver(
        listener.get(), [&cancels](eng::Ref*) { ++cancels; }, InstructionLayer::kCancelNotification);
    press(0, eng::PadButton::East);
    step(30);
    // The callback writes to the local cancels, and the centre is shared, so the observer has to
    // be gone before the test returns.
    eng::NotificationCenter::getInstance()->removeObserver(listener.get(),
                                                           InstructionLayer::kCancelNotification);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(InstructionLayer::showingInstructionCount(), 0);
}

TEST_F(PadMenusTest, PadsAreThePlayersInTurnAndOneThatLeavesKeepsItsPlaceForTheNext) {
    PadControl* pads = PadControl::sharePadControl();
    for (int pad = 0; pad < 5; ++pad) {
        feed(eng::PadEvent::Kind::Connected, pad);
    }
    EXPECT_EQ(pads->playerOf(0), 1);
    EXPECT_EQ(pads->playerOf(3), 4);
    EXPECT_EQ(pads->playerOf(4), 0) << "four players at most";
    feed(eng::PadEvent::Kind::Disconnected, 1);
    EXPECT_FALSE(pads->isHolding()) << "before the bird plays, a pad leaving pauses nothing";
    // Place 2 was freed by pad 1. It goes to the next pad to connect, although pad 4 is still
    // there without a place.
    feed(eng::PadEvent::Kind::Connected, 7);
    EXPECT_EQ(pads->playerOf(7), 2) << "the new pad takes the place of the one that left";
    // A pad held down when it leaves lets go of its touch.
    playIntro();
    // There is no Released after it, so the touch stays down until the pad leaves.
    feed(eng::PadEvent::Kind::Pressed, 0);
    EXPECT_EQ(touches()->activeTouchCount(), 1u);
    feed(eng::PadEvent::Kind::Disconnected, 0);
    EXPECT_EQ(touches()->activeTouchCount(), 0u);
}
