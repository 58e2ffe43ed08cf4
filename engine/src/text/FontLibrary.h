#pragma once

#include "engine/TextAlignment.h"
#include "engine/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// How a system-font text is laid out. Sizes are in design units (one texture pixel each).
struct TextStyle {
    std::string fontName = "Helvetica";
    float fontSize = 12;
    Size dimensions; // 0 width: no wrapping; 0 height: as tall as the text
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    // Wrapped lines end between phrases only (engine/LineBreak.h).
    bool phrasesOnly = false;
};

// White text with coverage in alpha, rows from the top.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // RGBA8888
    bool placeholder = false;    // the font could not be opened
};

// How much room a text takes, laid out in a style: its line count, its widest line and its height.
struct TextMetrics {
    int lines = 0;
    float widest = 0;
    float height = 0;
};

// System fonts through SDL_ttf. Font names the game uses ("Helvetica", "Arial", "Helvetica-Bold",
// "Courier", "Times New Roman") map to the Liberation families, names with "DejaVu" to the DejaVu
// Sans faces (the face the game's own lettering is drawn in); a name ending in .ttf or .otf is a
// file found through FileUtils. Glyphs the chosen font lacks (Japanese above all) come from IPA Gothic.
class FontLibrary {
public:
    // Lays out and draws `text`. Always gives a bitmap of at least 1 x 1 for a non-empty text.
    static TextBitmap render(const std::string& text, const TextStyle& style);
    // The room `text` takes in `style`, with no picture made.
    static TextMetrics measure(const std::string& text, const TextStyle& style);
    // The file a font name resolves to ("" when none).
    static std::string resolve(const std::string& fontName);
    // Closes every open font (end of the run).
    static void closeAll();
};

} // namespace eng
