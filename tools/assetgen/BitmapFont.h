// Bitmap fonts: glyphs of a system TTF drawn with a fill, an optional second fill colour for
// a top-to-bottom gradient and a soft outline, packed into one picture plus a BMFont text file.
#pragma once

#include "Image.h"

#include <string>

namespace ag {

struct FontRecipe {
    std::string ttf;   // file name, looked up under the system font directories
    int size = 48;     // pixel size of the em
    std::string chars; // characters to include (ASCII)
    uint32_t fill = 0xffffffff;
    uint32_t fill2 = 0xffffffff;
    uint32_t outline = 0xff000000;
    int outlineWidth = 0;
};

// Recipe lines: "ttf NAME", "size N", "chars TEXT" (or "chars ascii"), "fill #rrggbb",
// "fill2 #rrggbb", "outline #rrggbb N". Errors carry file:line.
bool parseFontRecipe(const std::string& text, const std::string& file, FontRecipe& out, std::string& error);
// Finds a TTF by file name under /usr/share/fonts; empty when there is none.
std::string findSystemFont(const std::string& name);
// Draws the font; pngName is the page file name written into the .fnt text.
bool renderBitmapFont(const FontRecipe& recipe, const std::string& pngName, const std::string& face,
                      Image& page, std::string& fnt, std::string& error);

} // namespace ag
