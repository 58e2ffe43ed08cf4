/*
 * Makes the price tags, numbers and captions of the shops and the roulette. Prices and numbers are
 * single bitmap-font labels scaled to a wanted height, while a caption stacks nine system-font
 * labels in a holder node to get its outline.
 */
#include "Layers/ItemLabels.h"

#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"

#include <cstdio>

namespace {

constexpr const char* kCounterFont = "material/Font/BC_txt_01.fnt";
constexpr const char* kCaptionFont = "Helvetica-Bold";
// The counter font's glyphs are drawn 56 high.
constexpr float kCounterFontHeight = 56;
constexpr float kPriceHeight = 26;
constexpr eng::Color3B kOutline{74, 59, 92};
constexpr float kOutlineWidth = 2;

eng::LabelBMFont* counterText(const std::string& text, float height) {
    eng::LabelBMFont* label = eng::LabelBMFont::create(text, kCounterFont);
    // Scaling from the glyph height makes `height` the size on screen: a price of 26 is drawn at
    // 26 / 56, about 0.46.
    label->setScale(height / kCounterFontHeight);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

} // namespace

namespace ItemLabels {

eng::LabelBMFont* price(int coins) {
    char text[32];
    std::snprintf(text, sizeof text, "Price %d", coins);
    return counterText(text, kPriceHeight);
}

eng::LabelBMFont* number(int value, float height) {
    return counterText(std::to_string(value), height);
}

eng::Node* caption(const std::string& text, float fontSize, float width) {
    auto make = [&](eng::Color3B colour) {
        eng::LabelTTF* label = eng::LabelTTF::create(text, kCaptionFont, fontSize, eng::Size(width, 0),
                                                     eng::TextHAlignment::Center);
        label->setColor(colour);
        return label;
    };
    // The white text is made first because its measured size sets the holder's size and the centre
    // of the copies, but it is added last to lie on top of them.
    eng::LabelTTF* front = make({255, 255, 255});
    const eng::Size size = front->getContentSize();
    eng::Node* holder = eng::Node::create();
    holder->setContentSize(size);
    holder->setAnchorPoint({0.5f, 0.5f});
    // The outline: the text in plum, drawn eight times around the white one.
    const float d = kOutlineWidth;
    for (const eng::Vec2 offset : {eng::Vec2(-d, 0), eng::Vec2(d, 0), eng::Vec2(0, -d), eng::Vec2(0, d),
                                   eng::Vec2(-d, -d), eng::Vec2(d, -d), eng::Vec2(-d, d), eng::Vec2(d, d)}) {
        eng::LabelTTF* back = make(kOutline);
        back->setPosition(eng::Vec2(size.width / 2, size.height / 2) + offset);
        holder->addChild(back);
    }
    front->setPosition(size.width / 2, size.height / 2);
    holder->addChild(front);
    // A line with no place to wrap (a long word, a text without spaces) is shrunk to the width.
    if (size.width > width && size.width > 0) {
        // A line measuring 150 for a width of 100 gets scale 0.67. The content size stays
        // unscaled, so layout code has to take the scale into account.
        holder->setScale(width / size.width);
    }
    return holder;
}

} // namespace ItemLabels
