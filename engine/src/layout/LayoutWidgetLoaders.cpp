/*
 * Builds the menus, buttons and labels of a layout. Most nodes are created empty and filled by
 * their attributes; the bitmap label is the exception, as it needs its font file to exist at all.
 * System-font labels and label buttons share one attribute helper, and both kinds of button share
 * the one that turns a selector name into a callback. A label button gets its size only once it is
 * loaded.
 */
#include "LayoutText.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/LayoutReader.h"
#include "engine/LayoutStandardLoaders.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"

namespace eng {

namespace {

template <class T> T* newLoader() {
    T* loader = new T();
    loader->autorelease();
    return loader;
}

// A picture path, or "frame:NAME" for a sprite frame.
Node* pictureFor(const std::string& value) {
    static const std::string kFrame = "frame:";
    // Searching backwards from position 0 can match only at the start, so "frame:ok.png" gives the
    // frame name "ok.png", while "img/frame:x" is taken as a path.
    if (value.rfind(kFrame, 0) == 0) {
        return Sprite::createWithSpriteFrameName(value.substr(kFrame.size()));
    }
    return Sprite::create(value);
}

bool parseAlignment(const std::string& value, TextHAlignment& out) {
    if (value == "left") {
        out = TextHAlignment::Left;
    } else if (value == "center") {
        out = TextHAlignment::Center;
    } else if (value == "right") {
        out = TextHAlignment::Right;
    } else {
        return false;
    }
    return true;
}

bool parseFontSize(const std::string& value, float& size) {
    // The size is written even when it is refused, so callers pass a scratch variable.
    return layoutParseFloats(value, &size, 1) && size > 0;
}

// The text attributes shared by system-font labels and label buttons.
LayoutAttribute applyLabelAttribute(LabelTTF* label, const std::string& name, const std::string& value) {
    float v[2];
    TextHAlignment align{};
    if (name == "text") {
        label->setString(value);
    } else if (name == "font") {
        label->setFontName(value);
    } else if (name == "fontSize") {
        if (!parseFontSize(value, v[0])) {
            return LayoutAttribute::Invalid;
        }
        label->setFontSize(v[0]);
    } else if (name == "dimensions") {
        // Zero is accepted for either side; only negative sizes are refused.
        if (!layoutParseFloats(value, v, 2) || v[0] < 0 || v[1] < 0) {
            return LayoutAttribute::Invalid;
        }
        label->setDimensions({v[0], v[1]});
    } else if (name == "align") {
        if (!parseAlignment(value, align)) {
            return LayoutAttribute::Invalid;
        }
        label->setHorizontalAlignment(align);
    } else {
        return LayoutAttribute::Unknown;
    }
    return LayoutAttribute::Handled;
}

LayoutAttribute applySelector(MenuItem* item, const std::string& value, LayoutReader* reader) {
    // The name is stored only together with a callback that was found. Otherwise the item keeps
    // the callback it had, and the attribute still counts as Handled because its name is known.
    if (auto fn = reader->resolveMenuSelector(value)) {
        item->setCallback(std::move(fn));
        item->setCallbackName(value);
    }
    return LayoutAttribute::Handled;
}

} // namespace

MenuLoader* MenuLoader::loader() {
    return newLoader<MenuLoader>();
}

Node* MenuLoader::createNode(Node* parent, LayoutReader* reader) {
    Menu* menu = Menu::create();
    // Set explicitly, so the menu sits at the origin whatever position it was created with.
    menu->setPosition(0, 0);
    sizeToParent(menu, parent, reader);
    return menu;
}

MenuItemImageLoader* MenuItemImageLoader::loader() {
    return newLoader<MenuItemImageLoader>();
}

Node* MenuItemImageLoader::createNode(Node*, LayoutReader*) {
    // Starts without pictures or callback; the normal, selected, disabled and selector attributes
    // supply them.
    return MenuItemImage::create("", "", "", nullptr);
}

LayoutAttribute MenuItemImageLoader::onHandleAttribute(Node* node, const std::string& name,
                                                       const std::string& value, LayoutReader* reader) {
    auto* item = static_cast<MenuItemImage*>(node);
    if (name == "normal" || name == "selected" || name == "disabled") {
        // Refused before pictureFor, which would otherwise try to make a sprite from an empty
        // path.
        if (value.empty()) {
            return LayoutAttribute::Invalid;
        }
        Node* picture = pictureFor(value);
        if (name == "normal") {
            item->setNormalImage(picture);
        } else if (name == "selected") {
            item->setSelectedImage(picture);
        } else {
            item->setDisabledImage(picture);
        }
        return LayoutAttribute::Handled;
    }
    if (name == "selector") {
        return applySelector(item, value, reader);
    }
    return LayoutAttribute::Unknown;
}

MenuItemLabelLoader* MenuItemLabelLoader::loader() {
    return newLoader<MenuItemLabelLoader>();
}

Node* MenuItemLabelLoader::createNode(Node*, LayoutReader*) {
    // The label must be a LabelTTF, because onHandleAttribute casts it to that without a check.
    // Helvetica 12 stands until font and fontSize say otherwise.
    return MenuItemLabel::create(LabelTTF::create("", "Helvetica", 12), nullptr);
}

LayoutAttribute MenuItemLabelLoader::onHandleAttribute(Node* node, const std::string& name,
                                                       const std::string& value, LayoutReader* reader) {
    auto* item = static_cast<MenuItemLabel*>(node);
    if (name == "selector") {
        return applySelector(item, value, reader);
    }
    // Only these three reach the shared helper; dimensions and align are Unknown on a button,
    // although the helper could apply them.
    if (name == "text" || name == "font" || name == "fontSize") {
        return applyLabelAttribute(static_cast<LabelTTF*>(item->getLabel()), name, value);
    }
    return LayoutAttribute::Unknown;
}

void MenuItemLabelLoader::onNodeLoaded(Node* node, LayoutReader*) {
    // The button is as big as its text.
    auto* item = static_cast<MenuItemLabel*>(node);
    // Done here and not per attribute, since text, font and fontSize arrive separately and each
    // can change the label's size.
    if (item->getLabel()) {
        item->setContentSize(item->getLabel()->getContentSize());
    }
}

LabelTTFLoader* LabelTTFLoader::loader() {
    return newLoader<LabelTTFLoader>();
}

Node* LabelTTFLoader::createNode(Node*, LayoutReader*) {
    return LabelTTF::create("", "Helvetica", 12);
}

LayoutAttribute LabelTTFLoader::onHandleAttribute(Node* node, const std::string& name,
                                                  const std::string& value, LayoutReader*) {
    // The cast relies on createNode having made the node.
    return applyLabelAttribute(static_cast<LabelTTF*>(node), name, value);
}

LabelBMFontLoader* LabelBMFontLoader::loader() {
    return newLoader<LabelBMFontLoader>();
}

Node* LabelBMFontLoader::createNode(Node*, LayoutReader* reader) {
    // The label cannot be made without its font, so fnt and text are looked up ahead of the usual
    // attribute calls.
    std::string fnt = reader->getCurrentAttribute("fnt");
    if (fnt.empty()) {
        reader->reportError("LabelBMFont without a fnt file");
        // No node is made; the reason has already been reported.
        return nullptr;
    }
    return LabelBMFont::create(reader->getCurrentAttribute("text"), fnt);
}

LayoutAttribute LabelBMFontLoader::onHandleAttribute(Node*, const std::string& name, const std::string&,
                                                     LayoutReader*) {
    // Both were used to make the label.
    return name == "fnt" || name == "text" ? LayoutAttribute::Handled : LayoutAttribute::Unknown;
}

} // namespace eng
