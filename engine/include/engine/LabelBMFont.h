#pragma once

#include "engine/Node.h"
#include "engine/TextAlignment.h"
#include "engine/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A text in a bitmap font: a .fnt file (BMFont text format) and its page pictures, found next to it.
// The node colour tints the glyphs. Content size: the widest line by the number of lines x line height.
// A font that cannot be read is reported as missing and its text drawn as placeholder boxes.
class LabelBMFont : public Node {
public:
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width,
                               TextHAlignment alignment);
    using Node::init;
    bool init(const std::string& text, const std::string& fntFile, float width, TextHAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Lines wrap at spaces to stay within this width (0: no wrapping).
    void setWidth(float width);
    void setAlignment(TextHAlignment alignment);
    const std::string& getFntFile() const { return fntFile_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) override;

    // The parsed font (shared by every label using the file); drops fonts no label uses.
    struct Glyph {
        Rect rect; // in the page, pixels from the top-left
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };
    struct Font {
        float lineHeight = 0, base = 0;
        std::vector<RefPtr<Texture>> pages;
        std::map<uint32_t, Glyph> glyphs;
        std::map<uint64_t, float> kerning;
    };
    static void purgeCachedData();

private:
    struct Placed {
        Rect dest; // node space
        Rect tex;
        int page;
    };
    void layOut();

    std::string text_;
    std::string fntFile_;
    float width_ = 0;
    TextHAlignment alignment_ = TextHAlignment::Left;
    std::shared_ptr<Font> font_; // null when the file could not be read
    RefPtr<Texture> placeholder_;
    std::vector<Placed> placed_;
};

} // namespace eng
