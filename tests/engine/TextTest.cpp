#include "DrawingTestSupport.h"

#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"

using namespace eng;

class TextTest : public DrawingTest {};

TEST_F(TextTest, SystemLabelsKnowTheirSizeAndWrapInABox) {
    LabelTTF* one = LabelTTF::create("Price 100", "Helvetica", 30);
    Size s = one->getContentSize();
    EXPECT_GT(s.width, 80);
    EXPECT_LT(s.width, 200);
    EXPECT_GE(s.height, 30);
    EXPECT_LT(s.height, 45);
    ASSERT_NE(one->getTexture(), nullptr);
    EXPECT_FALSE(one->getTexture()->isPlaceholder());

    LabelTTF* two = LabelTTF::create("Price 100\nPrice 100", "Helvetica", 30);
    EXPECT_NEAR(two->getContentSize().height, 2 * s.height, 1);

    // A box: lines wrap at its width, and the box is the content size.
    LabelTTF* boxed = LabelTTF::create("the quick brown fox jumps over the lazy dog", "Helvetica", 20,
                                       Size(120, 0), TextHAlignment::Left);
    EXPECT_EQ(boxed->getContentSize().width, 120);
    EXPECT_GT(boxed->getContentSize().height, 3 * 20);
    boxed->setDimensions(Size(120, 200));
    EXPECT_EQ(boxed->getContentSize(), Size(120, 200));

    // Bold has more ink than regular; an unknown family falls back to the regular sans font.
    auto ink = [](LabelTTF* l) {
        long sum = 0;
        const auto& px = l->getTexture()->getPixels();
        for (size_t i = 3; i < px.size(); i += 4) {
            sum += px[i];
        }
        return sum;
    };
    LabelTTF* regular = LabelTTF::create("Tweebloom", "Helvetica", 40);
    EXPECT_GT(ink(LabelTTF::create("Tweebloom", "Helvetica-Bold", 40)), ink(regular) * 5 / 4);
    EXPECT_EQ(ink(LabelTTF::create("Tweebloom", "Marker Felt", 40)), ink(regular));
    EXPECT_TRUE(Assets::missing().empty());
}

TEST_F(TextTest, JapaneseGlyphsComeFromTheFallbackFont) {
    // Each of these glyphs is missing from the Latin font; drawn from it they would be empty boxes
    // of equal look. From the Japanese font, they differ and have ink.
    LabelTTF* mixed = LabelTTF::create("Bird \xE3\x81\xA8\xE3\x82\x8A", "Helvetica", 40);
    LabelTTF* latin = LabelTTF::create("Bird ", "Helvetica", 40);
    float jaWidth = mixed->getContentSize().width - latin->getContentSize().width;
    EXPECT_NEAR(jaWidth, 80, 12); // two full-width glyphs of 40
    const auto& px = mixed->getTexture()->getPixels();
    int w = mixed->getTexture()->getPixelsWide(), h = mixed->getTexture()->getPixelsHigh();
    int inked = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = int(latin->getContentSize().width); x < w; ++x) {
            inked += px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] > 128;
        }
    }
    EXPECT_GT(inked, 100);
}

TEST_F(TextTest, LabelsRemakeTheirPictureOnlyWhenTheLookChanges) {
    LabelTTF* label = LabelTTF::create("0", "Helvetica", 36);
    unsigned made = label->getRenderCount();
    for (int i = 0; i < 5; ++i) {
        label->setString("0");
        label->setColor({220, 120, 180});
        label->setOpacity(uint8_t(i * 40));
    }
    EXPECT_EQ(label->getRenderCount(), made);
    label->setString("1");
    label->setFontSize(40);
    label->setHorizontalAlignment(TextHAlignment::Right);
    EXPECT_EQ(label->getRenderCount(), made + 3);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(TextTest, BitmapFontsLayOutLinesAndAlignment) {
    LabelBMFont* label = LabelBMFont::create("0 1", "blocks.fnt");
    EXPECT_EQ(label->getContentSize(), Size(14 + 8 + 14, 20));
    label->setString("00\n0");
    EXPECT_EQ(label->getContentSize(), Size(28, 40));
    // Wrapping at spaces within a width.
    label->setString("00 00 00");
    label->setWidth(40);
    EXPECT_EQ(label->getContentSize(), Size(40, 60));
    // Unknown characters take no room (the font has no '?').
    label->setWidth(0);
    label->setString("0x");
    EXPECT_EQ(label->getContentSize(), Size(14, 20));
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(TextTest, UnreadableFontsAreReportedAndStillTakeRoom) {
    std::vector<std::string> failed;
    Assets::setStrict(true);
    Assets::setStrictHandler(
        [&](const std::string& kind, const std::string& path) { failed.push_back(kind + " " + path); });
    LogCapture logged;
    LabelBMFont* missing = LabelBMFont::create("12", "material/Font/none.fnt");
    LabelBMFont* broken = LabelBMFont::create("12", "broken.fnt");
    LabelTTF* file = LabelTTF::create("12", "fonts/none.ttf", 20);
    EXPECT_GT(missing->getContentSize().width, 0);
    EXPECT_GT(broken->getContentSize().width, 0);
    EXPECT_GT(file->getContentSize().width, 0); // drawn with the sans font instead
    EXPECT_EQ(failed, (std::vector<std::string>{"font material/Font/none.fnt", "font broken.fnt",
                                                "font fonts/none.ttf"}));
    EXPECT_TRUE(logged.contains("broken.fnt:1: not a BMFont text file"));
    // Asking again reports nothing new.
    LabelBMFont::create("3", "material/Font/none.fnt");
    EXPECT_EQ(failed.size(), 3u);
}
