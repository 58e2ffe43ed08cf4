#pragma once

#include "engine/Sprite.h"
#include "engine/TextAlignment.h"

#include <string>

namespace eng {

// A text in a system font ("Helvetica" and friends; see the font mapping in the engine). The text is
// drawn white and tinted by the node colour, so setColor and setOpacity cost nothing; the picture is
// remade only when the text, font, size, box or alignment changes. The content size is the text's
// size (or the box when dimensions are set), known even when nothing is drawn.
class LabelTTF : public Sprite {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            Size dimensions, TextHAlignment hAlign,
                            TextVAlignment vAlign = TextVAlignment::Top);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // A box to lay the text out in: lines wrap at its width; 0 means "as wide/tall as the text".
    void setDimensions(Size dimensions);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // The text colour (same as the node colour).
    void setFontFillColor(Color3B c) { setColor(c); }

    // How many times the picture was made (a label that is only recoloured never remakes it).
    unsigned getRenderCount() const { return renders_; }

private:
    void refresh();

    std::string text_;
    std::string fontName_ = "Helvetica";
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    unsigned renders_ = 0;
};

} // namespace eng
