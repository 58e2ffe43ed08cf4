#pragma once

#include "engine/Sprite.h"
#include "engine/TextAlignment.h"

#include <string>
#include <vector>

namespace eng {

// A text in a system font ("Helvetica" and friends; see the font mapping in the engine). The text is
// drawn white and tinted by the node colour, so setColor and setOpacity cost nothing; the picture is
// remade only when the text, font, size, box or alignment changes. The content size is the text's
// size (or the box when dimensions are set), known even when nothing is drawn.
//
// A label may carry an outline (a ring of its own colour around the letters, drawn outside the
// content box) and a drop shadow (the outlined letters again, offset, behind them): the letters
// stay tinted by the node colour, the ring and shadow keep theirs.
class LabelTTF : public Sprite {
public:
    // How much room a text takes: its line count, widest line and height (design units).
    struct Metrics {
        int lines = 0;
        float widest = 0;
        float height = 0;
    };
    // Lays `text` out as a label of that font and size would (wrapping at `wrapWidth` when it is
    // positive, between phrases only with `phrasesOnly`) without making a picture.
    static Metrics measure(const std::string& text, const std::string& fontName, float fontSize,
                           float wrapWidth = 0, bool phrasesOnly = false);

    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            Size dimensions, TextHAlignment hAlign,
                            TextVAlignment vAlign = TextVAlignment::Top);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign);

    virtual void setString(const std::string& text);
    // Text, size, box and line-break rule at once: the picture is made once. With `phrasesOnly`
    // wrapped lines end between phrases only (engine/LineBreak.h).
    void setLayout(const std::string& text, float fontSize, Size dimensions, bool phrasesOnly = false);
    bool getPhrasesOnly() const { return phrasesOnly_; }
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

    // The outline: `width` design units wide (0: none).
    void setOutline(Color3B color, float width);
    Color3B getOutlineColor() const { return outlineColor_; }
    float getOutlineWidth() const { return outlineWidth_; }
    // The drop shadow, `offset` away (0, 0: none), at `opacity`.
    void setShadow(Color3B color, Vec2 offset, uint8_t opacity);
    Vec2 getShadowOffset() const { return shadowOffset_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) override;

    // How many times the picture was made (a label that is only recoloured never remakes it).
    unsigned getRenderCount() const { return renders_; }

private:
    void refresh();
    void refreshEdge(const std::vector<uint8_t>& facePixels, int width, int height);

    std::string text_;
    std::string fontName_ = "Helvetica";
    float fontSize_ = 12;
    Size dimensions_;
    bool phrasesOnly_ = false;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    unsigned renders_ = 0;
    Color3B outlineColor_{0, 0, 0};
    float outlineWidth_ = 0;
    Color3B shadowColor_{0, 0, 0};
    Vec2 shadowOffset_;
    uint8_t shadowOpacity_ = 0;
    // The outlined letters as one mask, `edgePad_` pixels larger than the face on every side.
    RefPtr<Texture> edge_;
    int edgePad_ = 0;
};

} // namespace eng
