/*
 * Measures labels as they are laid out and checks that text is fitted by wrapping and shrinking,
 * not by cutting. A style gives the starting size, the room and the line limit, and the label
 * settles on a size between that start and the smallest allowed. Text that fails even at the
 * smallest size is still shown whole. Japanese text adds a choice between shrinking, wrapping
 * between phrases and breaking inside a word, and placed labels are also pushed sideways into the
 * game area.
 */
#include "CoreSceneFixture.h"

#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "engine/Director.h"
#include "engine/Layer.h"

#include <string>

class GameLabelTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        // The director keeps the scene alive; scene_ is a plain pointer that owns nothing.
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene_);
    }
    // The widest line and the height of a label's text as laid out at its size and box.
    static eng::LabelTTF::Metrics laidOut(GameLabel* label) {
        // Measures again with the size and width the label ended up with, leaving the phrase
        // argument at its default.
        return eng::LabelTTF::measure(label->getString(), GameLabel::kFont, label->getFontSize(),
                                      label->getDimensions().width);
    }
    eng::Scene* scene_ = nullptr;
};

TEST_F(GameLabelTest, ALongTextWrapsThenShrinksToItsRoomAndIsNeverCut) {
    struct Case {
        const char* why;
        std::string text;
        LabelStyle style;
        float room;
        int maxLines;
    };
    const Case cases[] = {
        {"a tag wraps into two lines and shrinks until they fit", "Double coin rate +10% all run",
         GameLabel::tag(22, 170), 170, 2},
        {"a price stays on one line and shrinks", "Double coin rate +10% for the rest of the run",
         GameLabel::price(28), 624, 1},
        {"a banner with no width of its own keeps inside the game area", "Stage clear! Double coin rate",
         GameLabel::banner(60, {255, 0, 0}), 624, 1},
    };
    for (const Case& c : cases) {
        GameLabel* label = GameLabel::create(c.text, c.style);
        GameLabel::Fit fit = GameLabel::fit(label->getString(), c.style);
        eng::LabelTTF::Metrics m = laidOut(label);
        EXPECT_TRUE(fit.fits) << c.why;
        EXPECT_LT(label->getFontSize(), c.style.size) << c.why;
        EXPECT_GE(label->getFontSize(), GameLabel::kSmallest) << c.why;
        // The outline adds its width on both sides, so it counts twice against the room.
        EXPECT_LE(m.widest + 2 * label->getOutlineWidth(), c.room) << c.why;
        EXPECT_LE(m.lines, c.maxLines) << c.why;
        // Never cut: the picture holds every line it lays out.
        EXPECT_GE(label->getContentSize().width, m.widest) << c.why;
        EXPECT_GE(label->getContentSize().height, m.height) << c.why;
    }
    const std::string text = "Double coin rate +10% for the rest of the run";

    // A short text keeps its size and its one line.
    GameLabel* jump = GameLabel::create("Jump +1", GameLabel::tag(22, 170));
    EXPECT_EQ(jump->getFontSize(), 22);
    EXPECT_EQ(laidOut(jump).lines, 1);

    // A word too long for the room even at the smallest size is shown whole, not cut, and said so.
    LabelStyle narrow = GameLabel::tag(22, 40);
    // A single word offers no break, so only the size can give way. When the smallest is still too
    // wide, fit reports failure together with that size.
    GameLabel::Fit none = GameLabel::fit("Supercalifragilistic", narrow);
    EXPECT_FALSE(none.fits);
    EXPECT_EQ(none.size, GameLabel::kSmallest);
    GameLabel* whole = GameLabel::create("Supercalifragilistic", narrow);
    EXPECT_GE(whole->getContentSize().width, laidOut(whole).widest);
    EXPECT_EQ(laidOut(whole).lines, 1);

    // A pop-up's box: the text wraps at its width and shrinks until it is no taller than the box.
    LabelStyle boxed = GameLabel::board(30, {126, 107, 90});
    // The box fixes the content size, which then says nothing about the text, so the laid-out
    // height is compared instead.
    boxed.box = eng::Size(300, 80);
    GameLabel* tip = GameLabel::create(text, boxed);
    EXPECT_EQ(tip->getContentSize(), eng::Size(300, 80));
    EXPECT_LE(laidOut(tip).height, 80);
    EXPECT_LT(tip->getFontSize(), 30);
}

TEST_F(GameLabelTest, JapaneseIsMadeSmallerBeforeItIsBrokenInsideAWord) {
    // The number of lines a label lays its text out in, by its own break rule.
    auto linesOf = [](GameLabel* label) {
        // The label's own phrase setting has to be passed on, or the measured breaks could differ
        // from the ones it uses.
        return eng::LabelTTF::measure(label->getString(), GameLabel::kFont, label->getFontSize(),
                                      label->getDimensions().width, label->getPhrasesOnly())
            .lines;
    };
    struct Case {
        const char* why;
        const char* text;
        float width;
        int lines;
        bool phrasesOnly;
        bool smaller;
    };
    const Case cases[] = {
        {"a katakana name a little too wide stays on one line, a little smaller", "シャドウキック", 146, 1,
         false, true},
        {"a text of two phrases wraps between them at its size", "バネに跳ねない", 146, 2, true, false},
        {"a katakana word and its number wrap before the number", "クリスタル2倍", 146, 2, true, false},
        {"a text that fits keeps its size and its line", "採掘", 146, 1, false, false},
        {"a katakana run too long even at the smallest size is broken by the usual rules",
         "ウルトラグレートデリシャスキック", 146, 2, false, true},
    };
    for (const Case& c : cases) {
        // Each case starts at size 25 in a width of 146. The two-phrase texts keep 25 and take two
        // lines with phrase breaks, while the long katakana run goes below 25, still needs two
        // lines and ends with phrase breaking off.
        LabelStyle style = GameLabel::tag(25, c.width);
        GameLabel* label = GameLabel::create(c.text, style);
        EXPECT_EQ(linesOf(label), c.lines) << c.why;
        EXPECT_EQ(label->getPhrasesOnly(), c.phrasesOnly) << c.why;
        EXPECT_EQ(label->getFontSize() < 25, c.smaller) << c.why << ": size " << label->getFontSize();
        EXPECT_GE(label->getFontSize(), GameLabel::kSmallest) << c.why;
    }
}

TEST_F(GameLabelTest, PlacedLabelsAreMovedIntoTheGameArea) {
    const float left = (GlobalData::screenWidth() - GlobalData::gameWidth()) / 2;
    const float right = left + GlobalData::gameWidth();
    eng::Layer* world = eng::Layer::create();
    world->setPosition(left, -300); // the world layer sits at the margin and scrolls
    scene_->addChild(world);
    struct Case {
        const char* why;
        float x;
    };
    for (const Case& c :
         {Case{"by the left wall", 10}, Case{"by the right wall", 630}, Case{"in the middle", 320}}) {
        GameLabel* label = GameLabel::create("Double coin rate +10%", GameLabel::price(28));
        label->setPosition(c.x, 500);
        // Attached before the call, since where the label lies on screen depends on the layer's
        // offset.
        world->addChild(label);
        GameLabel::keepInGameArea(label);
        // The bounding box is in the layer's coordinates; the transform brings it to the screen's,
        // in which the edges above were computed. The outline lies outside that box, hence the
        // ring added on each side.
        eng::Rect box = world->nodeToWorldTransform().applyToRect(label->boundingBox());
        float ring = label->getOutlineWidth();
        EXPECT_GE(box.minX() - ring, left + GameLabel::kAreaInset - 0.01f) << c.why;
        EXPECT_LE(box.maxX() + ring, right - GameLabel::kAreaInset + 0.01f) << c.why;
        // Movement is sideways only: the height stays 500 although the layer is scrolled by -300.
        EXPECT_EQ(label->getPositionY(), 500) << c.why;
        if (c.x == 320) {
            EXPECT_EQ(label->getPositionX(), 320) << "a label that is inside stays where it was put";
        }
    }
}
