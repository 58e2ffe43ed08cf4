/*
 * Builds a bitmap-font text as a plain node holding two copies of one string, a translucent dark
 * one offset by (3, -3) behind the face, each tagged so that setText can find and change both
 * later.
 */
#include "Layers/HudLabel.h"

#include "engine/LabelBMFont.h"

namespace {

constexpr const char* kFont = "material/Font/BC_txt_01.fnt";
constexpr int kFaceTag = 1;
constexpr int kShadowTag = 2;

} // namespace

eng::Node* HudLabel::create(const std::string& text, float scale) {
    eng::LabelBMFont* face = eng::LabelBMFont::create(text, kFont);
    eng::LabelBMFont* shadow = eng::LabelBMFont::create(text, kFont);
    eng::Node* label = eng::Node::create();
    label->setContentSize(face->getContentSize());
    label->setScale(scale);
    shadow->setColor(eng::Color3B{74, 59, 92});
    shadow->setOpacity(170);
    shadow->setAnchorPoint({0, 0});
    shadow->setPosition(3, -3);
    face->setAnchorPoint({0, 0});
    label->addChild(shadow, 0, kShadowTag);
    label->addChild(face, 1, kFaceTag);
    return label;
}

void HudLabel::setText(eng::Node* label, const std::string& text) {
    auto* face = dynamic_cast<eng::LabelBMFont*>(label->getChildByTag(kFaceTag));
    auto* shadow = dynamic_cast<eng::LabelBMFont*>(label->getChildByTag(kShadowTag));
    // A node without both tagged labels is left as it is, and so is one that already shows this
    // text.
    if (!face || !shadow || face->getString() == text) {
        return;
    }
    face->setString(text);
    shadow->setString(text);
    // Anchoring uses the holder's size, so it has to follow the new text.
    label->setContentSize(face->getContentSize());
}
