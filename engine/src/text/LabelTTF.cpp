#include "engine/LabelTTF.h"

#include "text/FontLibrary.h"

namespace eng {

LabelTTF* LabelTTF::create() {
    return createRef<LabelTTF>();
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createRef<LabelTTF>(text, fontName, fontSize, dimensions, hAlign, vAlign);
}

bool LabelTTF::init() {
    return init("", "Helvetica", 12, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

bool LabelTTF::init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                    TextHAlignment hAlign, TextVAlignment vAlign) {
    Sprite::init();
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    refresh();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        refresh();
    }
}

void LabelTTF::setFontName(const std::string& name) {
    if (name != fontName_) {
        fontName_ = name;
        refresh();
    }
}

void LabelTTF::setFontSize(float size) {
    if (size != fontSize_) {
        fontSize_ = size;
        refresh();
    }
}

void LabelTTF::setDimensions(Size dimensions) {
    if (!(dimensions == dimensions_)) {
        dimensions_ = dimensions;
        refresh();
    }
}

void LabelTTF::setHorizontalAlignment(TextHAlignment a) {
    if (a != hAlign_) {
        hAlign_ = a;
        refresh();
    }
}

void LabelTTF::setVerticalAlignment(TextVAlignment a) {
    if (a != vAlign_) {
        vAlign_ = a;
        refresh();
    }
}

void LabelTTF::refresh() {
    TextStyle style{fontName_, fontSize_, dimensions_, hAlign_, vAlign_};
    TextBitmap bitmap = FontLibrary::render(text_, style);
    ++renders_;
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        texture_ = nullptr;
        rect_ = Rect();
        setContentSize(Size(dimensions_.width, dimensions_.height));
        return;
    }
    Texture* t =
        Texture::createWithPixels(bitmap.width, bitmap.height, std::move(bitmap.pixels), "text:" + text_);
    t->setPlaceholder(bitmap.placeholder);
    texture_ = t;
    frame_ = nullptr;
    setTextureRect(Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
}

} // namespace eng
