/*
 * Exercises menus, progress timers, scroll views and edit boxes through the same entry points the
 * engine uses: touches go into the director's dispatcher, actions and glides advance with step.
 * Results are read back from the widget or from lists that its callbacks fill. Touches act at
 * once, without a step, so the tests step only where time has to pass. Positions given to the
 * touch helpers are scene coordinates, which for nested content means adding the offsets of its
 * parents.
 */
#include "DrawingTestSupport.h"

#include "engine/EditBox.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/MenuItemSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/ProgressTo.h"
#include "engine/ScrollView.h"

#include <string>
#include <vector>

using namespace eng;

namespace {
TouchDispatcher* touches() {
    return Director::getInstance()->getTouchDispatcher();
}
void tap(Vec2 at, int id = 0) {
    touches()->touchesBegan({{id, at}});
    touches()->touchesEnded({{id, at}});
}
// Sends evenly spaced moves, the last one exactly at the end point. From x = 200 to 600 in 4 moves
// gives 300, 400, 500 and 600.
void drag(Vec2 from, Vec2 to, int moves, int id = 0) {
    touches()->touchesBegan({{id, from}});
    for (int i = 1; i <= moves; ++i) {
        touches()->touchesMoved({{id, from + (to - from) * (float(i) / float(moves))}});
    }
    touches()->touchesEnded({{id, to}});
}

// Stands behind the widgets and accepts whatever reaches it, so its count tells how many touches
// the widgets in front let through.
struct BehindLayer : Layer {
    int began = 0;
    bool init() override {
        Layer::init();
        setTouchMode(TouchMode::OneByOne);
        // A higher number is asked later, so a menu has the first chance to swallow the touch.
        setTouchPriority(1);
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
};
} // namespace

class WidgetTest : public DrawingTest {};

TEST_F(WidgetTest, MenuActivatesTheItemUnderTheTouchAndSwallowsIt) {
    std::vector<std::string> pressed;
    auto* behind = createRef<BehindLayer>();
    scene->addChild(behind);
    auto* play = MenuItemSprite::create(solidSprite(100, 50, {255, 0, 0, 255}, {}), nullptr,
                                        [&](Ref*) { pressed.push_back("play"); });
    auto* quit = MenuItemLabel::create(LabelTTF::create("Quit", "Helvetica", 30),
                                       [&](Ref*) { pressed.push_back("quit"); });
    auto* off = MenuItemSprite::create(solidSprite(100, 50, {0, 0, 255, 255}, {}), nullptr,
                                       [&](Ref*) { pressed.push_back("off"); });
    play->setPosition(200, 300);
    quit->setPosition(200, 500);
    off->setPosition(200, 700);
    off->setEnabled(false);
    Menu* menu = Menu::create(play, quit, off);
    menu->setPosition(0, 0);
    scene->addChild(menu);

    // The sprite is 100 by 50 around (200, 300), so it spans x 150 to 250 and y 275 to 325 and
    // this point lies inside.
    tap({230, 310});                 // on play
    tap({200, 500});                 // on quit
    tap({200, 700});                 // disabled: falls through
    tap({600, 900});                 // on nothing: falls through
    drag({200, 300}, {600, 300}, 4); // pressed, then slid off: not activated
    EXPECT_EQ(pressed, (std::vector<std::string>{"play", "quit"}));
    // Only the disabled item and the empty spot let the touch through. The drag began on "play",
    // so the menu kept it even though it activated nothing.
    EXPECT_EQ(behind->began, 2);

    menu->setEnabled(false);
    tap({200, 300});
    EXPECT_EQ(pressed.size(), 2u);
    EXPECT_EQ(behind->began, 3);
}

TEST_F(WidgetTest, MenuItemShowsItsStatePictures) {
    Sprite* normal = solidSprite(80, 40, {255, 255, 255, 255}, {});
    Sprite* selected = solidSprite(80, 40, {255, 255, 255, 255}, {});
    Sprite* disabled = solidSprite(80, 40, {255, 255, 255, 255}, {});
    auto* item = MenuItemSprite::create(normal, selected, disabled);
    // Reads the three flags together, so each check also proves that the other two pictures are
    // hidden and not merely that the right one shows.
    auto visible = [&] {
        return std::vector<bool>{normal->isVisible(), selected->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    EXPECT_EQ(visible(), (std::vector<bool>{true, false, false}));
    item->selected();
    EXPECT_EQ(visible(), (std::vector<bool>{false, true, false}));
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(visible(), (std::vector<bool>{false, false, true}));

    // Pictures from files: a missing one is reported once and still gives a button.
    auto* fromFiles = MenuItemImage::create("no-such-button.png", "");
    EXPECT_TRUE(Assets::missing().count("no-such-button.png"));
    ASSERT_NE(fromFiles->getNormalImage(), nullptr);
    EXPECT_GT(fromFiles->getContentSize().width, 0);
}

TEST_F(WidgetTest, MenuCallbackMayRemoveTheMenu) {
    // Declared before the item because the callback needs the menu and the menu needs the item. It
    // is captured by reference and filled in below, well before the first tap can use it.
    Menu* menu = nullptr;
    int calls = 0;
    auto* item = MenuItemSprite::create(solidSprite(50, 50, {255, 255, 255, 255}, {}), nullptr, [&](Ref*) {
        ++calls;
        // This takes away the menu, and with it the item whose callback is running, so both have
        // to stay alive until the call has returned.
        menu->removeFromParent();
    });
    item->setPosition(100, 100);
    menu = Menu::create(item);
    menu->setPosition(0, 0);
    scene->addChild(menu);
    tap({100, 100});
    step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The removed menu must no longer be registered for touches, or this tap would reach a dead or
    // detached item.
    tap({100, 100});
    EXPECT_EQ(calls, 1);
}

TEST_F(WidgetTest, ProgressBarShowsTheFractionFromItsMidpoint) {
    // The wanted rectangle is x, y, width and height as fractions of the picture, with y counted
    // upward from the bottom.
    struct Case {
        Vec2 midpoint, rate;
        bool reverse;
        float percent;
        Rect want;
    };
    // On an axis with rate 1 the size is the percentage, and on one with rate 0 it stays full. The
    // start is the midpoint times what is left over: midpoint 1 at 30 % gives 1 * (1 - 0.3) = 0.7,
    // and midpoint 0.5 at 50 % gives 0.5 * 0.5 = 0.25.
    std::vector<Case> cases = {
        {{0, 0.5f}, {1, 0}, false, 30, {0, 0, 0.3f, 1}},    // from the left
        {{1, 0.5f}, {1, 0}, false, 30, {0.7f, 0, 0.3f, 1}}, // from the right
        {{0.5f, 0}, {0, 1}, false, 25, {0, 0, 1, 0.25f}},   // upward
        {{0.5f, 0.5f}, {1, 1}, false, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
        {{0, 0.5f}, {1, 0}, true, 30, {0.7f, 0, 0.3f, 1}}, // reversed: from the other side
        {{0, 0}, {1, 0}, false, 150, {0, 0, 1, 1}},        // clamped
    };
    ProgressTimer* bar = ProgressTimer::create(solidSprite(10, 10, {255, 255, 255, 255}, {}));
    bar->setType(ProgressTimer::Type::Bar);
    // One bar serves all the cases, so each has to set all four properties; one left out would
    // carry over from the case before.
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setReverseDirection(c.reverse);
        bar->setPercentage(c.percent);
        Rect r = bar->barFractions();
        EXPECT_NEAR(r.minX(), c.want.minX(), 1e-5f) << c.percent;
        EXPECT_NEAR(r.minY(), c.want.minY(), 1e-5f) << c.percent;
        EXPECT_NEAR(r.size.width, c.want.size.width, 1e-5f) << c.percent;
        EXPECT_NEAR(r.size.height, c.want.size.height, 1e-5f) << c.percent;
    }
}

TEST_F(WidgetTest, RadialSweepGoesClockwiseFromTheTop) {
    ProgressTimer* dial = ProgressTimer::create(solidSprite(10, 10, {255, 255, 255, 255}, {}));
    // Returns a copy of the end point of the sweep. It needs a non-empty outline, so it must not
    // be called at 0 percent, where the outline has no points.
    auto last = [&] { return dial->radialOutline().back(); };
    dial->setPercentage(25);
    // A quarter turn from the top ends in the middle of the right edge, which is (1, 0.5) in
    // fractions of the picture.
    EXPECT_NEAR(last().x, 1, 1e-5f);
    EXPECT_NEAR(last().y, 0.5f, 1e-5f);
    dial->setPercentage(62.5f); // past three corners: top-right, bottom-right, bottom-left
    // 62.5 % is 225 degrees, which lands exactly on the bottom-left corner. That corner is the end
    // point itself and is not listed a second time, so there are five points and not six.
    EXPECT_EQ(dial->radialOutline().size(), 2u + 2u + 1u);
    EXPECT_NEAR(last().x, 0, 1e-5f);
    EXPECT_NEAR(last().y, 0, 1e-5f);
    dial->setReverseDirection(true);
    dial->setPercentage(25);
    EXPECT_NEAR(last().x, 0, 1e-5f);
    EXPECT_NEAR(last().y, 0.5f, 1e-5f);
    dial->setPercentage(0);
    EXPECT_TRUE(dial->radialOutline().empty());
}

TEST_F(WidgetTest, ProgressActionsMoveThePercentage) {
    ProgressTimer* bar = ProgressTimer::create(solidSprite(10, 10, {255, 255, 255, 255}, {}));
    scene->addChild(bar);
    bar->setPercentage(20);
    bar->runAction(ProgressTo::create(1.0f, 80));
    step(30);
    // From 20 to 80 in 60 steps is one percent a step, so 30 steps give 50. The tolerance of 0.5
    // is half a step.
    EXPECT_NEAR(bar->getPercentage(), 50, 0.5f);
    // One step more than the second needs, to show that the value stops exactly at its target and
    // does not overshoot.
    step(31);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
    // Starts from 100 whatever the bar shows, here 80. One step takes off at most 100 / 30, about
    // 3.3, so the bar is still above 90.
    bar->runAction(ProgressFromTo::create(0.5f, 100, 0));
    step(1);
    EXPECT_GT(bar->getPercentage(), 90);
    step(40);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
}

TEST_F(WidgetTest, ScrollViewDragsGlidesAndSpringsBack) {
    Node* content = Node::create();
    content->setContentSize(Size(300, 1000));
    ScrollView* view = ScrollView::create(Size(300, 400), content);
    view->setDirection(ScrollView::Direction::Vertical);
    view->setPosition(100, 100);
    scene->addChild(view);
    // The lowest offset is the view size less the content size: 300 - 300 = 0 across and 400 -
    // 1000 = -600 down. At that offset the top of the content shows; at 0 the bottom does.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -600));

    // A drag moves the container with the finger, along the allowed axis only.
    view->setContentOffset({0, -600});
    // The finger goes 60 across and 100 up. Only the vertical part counts, so the offset becomes
    // -600 + 100 = -500 and x stays 0.
    drag({200, 200}, {260, 300}, 10);
    EXPECT_NEAR(view->getContentOffset().y, -500, 0.01f);
    EXPECT_EQ(view->getContentOffset().x, 0);
    // Released while moving, it glides on a little further and stops.
    step(120);
    float glided = view->getContentOffset().y;
    EXPECT_GT(glided, -500);
    EXPECT_LE(glided, 0);
    EXPECT_FALSE(view->isMoving());

    // Pulled past the top edge, it springs back to it.
    view->setContentOffset({0, -20});
    // Starting 20 short of the limit, a pull of 100 carries the container beyond 0, which is
    // allowed only while the view is bounceable.
    drag({200, 200}, {200, 300}, 2);
    EXPECT_GT(view->getContentOffset().y, 0);
    step(240);
    // Compared exactly: the spring has to finish on the edge itself and not merely close to it.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    // Not bounceable: it stops at the edge; a touch outside the view moves nothing.
    view->setBounceable(false);
    drag({200, 200}, {200, 400}, 4);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setContentOffset({0, -300});
    // The view covers y from 100 to 500, so a touch that starts at 600 is not taken, and the
    // offset set just before stays as it was.
    drag({200, 600}, {200, 700}, 4);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
}

TEST_F(WidgetTest, EditBoxTakesTypedTextAndReportsReturn) {
    EditBox* box = EditBox::create(Size(300, 50), nullptr);
    box->setPosition(300, 300);
    box->setPlaceHolder(" Input data url here.");
    box->setMaxLength(12);
    std::vector<std::string> returned;
    box->setReturnCallback([&](EditBox* b) { returned.push_back(b->getText()); });
    scene->addChild(box);
    EXPECT_FALSE(box->isEditing());

    tap({300, 300});
    ASSERT_TRUE(box->isEditing());
    box->insertText("http://");
    // Seven characters are in already, so five more fit: e, x, é, m and p. The é takes two bytes,
    // so a limit in bytes would have dropped the p, and the delete below would then have removed
    // the m.
    box->insertText("ex\xC3\xA9mple.org"); // cut at 12 characters, not bytes
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "http://ex\xC3\xA9m");
    // True reports the text through the return callback; ending with false, as in the loop below,
    // does not.
    box->endEditing(true);
    EXPECT_EQ(returned, std::vector<std::string>{"http://ex\xC3\xA9m"});

    // A tap elsewhere ends editing without the call-back; code can set the text at any time.
    tap({300, 300});
    tap({700, 900});
    EXPECT_FALSE(box->isEditing());
    box->setText("abc");
    EXPECT_EQ(box->getText(), "abc");
    EXPECT_EQ(returned.size(), 1u);

    // The numeric modes take only what a number can hold.
    struct Case {
        EditBox::InputMode mode;
        const char* typed;
        const char* kept;
    };
    for (Case c : std::vector<Case>{{EditBox::InputMode::Numeric, "a1.5-2", "152"},
                                    {EditBox::InputMode::Decimal, "a1.5-2", "1.5-2"},
                                    {EditBox::InputMode::Url, "a1.5-2", "a1.5-2"}}) {
        // The text outlives an editing session, so it is cleared or the next case would append to
        // the previous one. The limit of 12 still applies, but the typed samples have only 6
        // characters.
        box->setText("");
        box->setInputMode(c.mode);
        box->beginEditing();
        box->insertText(c.typed);
        box->endEditing(false);
        EXPECT_EQ(box->getText(), c.kept);
    }
}

TEST_F(WidgetTest, MenuInsideAScrollViewScrollsOnDragAndIgnoresClippedItems) {
    Node* content = Node::create();
    content->setContentSize(Size(300, 1000));
    std::vector<int> pressed;
    std::vector<MenuItem*> items;
    for (int i = 0; i < 10; ++i) {
        // The index is captured by value because the loop variable is gone by the time an item is
        // tapped, while the list is shared by reference.
        auto* item = MenuItemSprite::create(solidSprite(200, 80, {255, 255, 255, 255}, {}), nullptr,
                                            [&pressed, i](Ref*) { pressed.push_back(i); });
        item->setPosition(150, 950 - float(i) * 100); // item 0 at the top
        items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    content->addChild(menu, 2);
    ScrollView* view = ScrollView::create(Size(300, 300), content);
    view->setDirection(ScrollView::Direction::Vertical);
    view->setPosition(100, 100);
    // The offset is 300 - 1000 = -700, which lines up the top of the content with the top of the
    // view.
    view->setContentOffset(view->minContainerOffset()); // the top of the list shows
    scene->addChild(view);

    tap({250, 350});                 // item 0, on screen at y = 100 + 950 - 700
    tap({250, 750});                 // item 4's place far above the view: clipped away
    // The touch begins on an item, so menu and scroll view both have an interest in it. Once it
    // moves far enough the scroll view takes over, and the item must be deselected without being
    // activated.
    drag({250, 350}, {250, 450}, 5); // a drag starting on item 0 scrolls instead
    // The single entry comes from the first tap; neither the tap outside the view nor the drag may
    // add one.
    EXPECT_EQ(pressed, std::vector<int>{0});
    EXPECT_NEAR(view->getContentOffset().y, -700 + 100, 0.01f);
    EXPECT_FALSE(items[0]->isSelected());
}
