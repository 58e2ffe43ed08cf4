/*
 * Turns a short text recipe into a picture of glyphs and the BMFont text that describes it. The
 * parser fills a FontRecipe; the renderer then finds the font on the system, rasterises each
 * character with FreeType, colours it pixel by pixel and hands the pictures to packSheet. Glyph
 * metrics wait in a second list beside the pictures, matched by index, until both are joined in
 * the text. Results go back through reference parameters, and a failure is false plus an error
 * message.
 */
#include "BitmapFont.h"

#include "Common.h"
#include "Sheet.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace ag {

namespace {

bool parseColour(const std::string& s, uint32_t& out) {
    if (s.size() != 7 || s[0] != '#') {
        return false;
    }
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
    // The end pointer must have reached the terminator, so "#12345g" is refused. A good value gets
    // full alpha: "#ff8000" becomes 0xffff8000.
    if (!end || *end) {
        return false;
    }
    out = 0xff000000u | static_cast<uint32_t>(v);
    return true;
}

// Layout numbers of one glyph in whole pixels, kept until packSheet has settled where its picture
// lies.
struct Glyph {
    unsigned code;
    int xoffset, yoffset, advance;
};

} // namespace

// Each key sets ok, and one check at the bottom of the loop builds the error for all of them. A
// repeated key overrides the earlier line, and out may already hold new values when the result is
// false.
bool parseFontRecipe(const std::string& text, const std::string& file, FontRecipe& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = trim(line);
        // Only a leading '#' makes a comment; further along the line it belongs to a colour or to
        // the characters.
        if (t.empty() || t[0] == '#') {
            continue;
        }
        auto words = splitWords(t);
        const std::string& key = words[0];
        bool ok = words.size() >= 2;
        if (ok && key == "ttf") {
            out.ttf = words[1];
        } else if (ok && key == "size") {
            out.size = std::atoi(words[1].c_str());
            // atoi gives 0 for a word that does not begin with a number, so the lower limit
            // rejects that too.
            ok = out.size >= 4 && out.size <= 256;
        } else if (ok && key == "chars") {
            // Cut from the line instead of taken from words, so that spaces inside the text
            // survive; 5 is the length of "chars".
            std::string rest = trim(t.substr(5));
            if (rest == "ascii") {
                rest.clear();
                for (char c = 32; c < 127; ++c) {
                    rest += c;
                }
            }
            out.chars = rest;
        } else if (ok && key == "fill") {
            ok = parseColour(words[1], out.fill);
            // A plain fill thus has no gradient. It also means a fill2 line must follow the fill
            // line, or its colour is overwritten here.
            out.fill2 = out.fill;
        } else if (ok && key == "fill2") {
            ok = parseColour(words[1], out.fill2);
        } else if (ok && key == "outline") {
            ok = words.size() == 3 && parseColour(words[1], out.outline);
            if (ok) {
                out.outlineWidth = std::atoi(words[2].c_str());
                ok = out.outlineWidth >= 0 && out.outlineWidth <= 16;
            }
        } else {
            ok = false;
        }
        if (!ok) {
            error = file + ":" + std::to_string(lineNo) + ": cannot read '" + t + "'";
            return false;
        }
    }
    if (out.ttf.empty() || out.chars.empty()) {
        error = file + ": a font recipe needs 'ttf' and 'chars'";
        return false;
    }
    // Trimming drops a space at either end of the character list, so it is put back here; the font
    // then has an advance for blanks.
    if (out.chars.find(' ') == std::string::npos) {
        out.chars += ' ';
    }
    return true;
}

// Compares the whole file name, including case, and returns the first match, so /usr/share/fonts
// goes before /usr/local/share/fonts. The error_code overloads keep a failing directory from
// throwing: the walk of that root ends and the next root is tried.
std::string findSystemFont(const std::string& name) {
    std::error_code ec;
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        if (!std::filesystem::is_directory(root, ec)) {
            continue;
        }
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == name) {
                return it->path().string();
            }
        }
    }
    return {};
}

bool renderBitmapFont(const FontRecipe& recipe, const std::string& pngName, const std::string& face,
                      Image& page, std::string& fnt, std::string& error) {
    std::string path = findSystemFont(recipe.ttf);
    if (path.empty()) {
        error = "font " + recipe.ttf + " is not installed (see scripts/packages/assets.txt)";
        return false;
    }
    FT_Library lib = nullptr;
    FT_Face ftFace = nullptr;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, path.c_str(), 0, &ftFace) != 0) {
        error = path + ": FreeType cannot open it";
        // lib is still null if FreeType itself failed to start; otherwise only the face failed and
        // the library has to be released.
        if (lib) {
            FT_Done_FreeType(lib);
        }
        return false;
    }
    FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(recipe.size));
    const int pad = recipe.outlineWidth;
    // FreeType metrics are in 1/64 pixel, hence the shift by 6. The descender is negative below
    // the baseline and is turned into a positive depth.
    const int ascent = static_cast<int>(ftFace->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(ftFace->size->metrics.descender >> 6));
    const int lineHeight = static_cast<int>(ftFace->size->metrics.height >> 6) + 2 * pad;
    std::vector<SheetFrame> frames;
    std::vector<Glyph> glyphs;
    std::string chars = recipe.chars;
    std::sort(chars.begin(), chars.end());
    // unique removes only neighbouring duplicates, so the sort must come first. Each character
    // then gets one glyph, in code order.
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xff); };
    for (char ch : chars) {
        unsigned code = static_cast<unsigned char>(ch);
        if (FT_Load_Char(ftFace, code, FT_LOAD_RENDER) != 0) {
            continue;
        }
        FT_GlyphSlot g = ftFace->glyph;
        int bw = static_cast<int>(g->bitmap.width), bh = static_cast<int>(g->bitmap.rows);
        // The outline needs pad extra pixels on every side. A space has an empty bitmap, and the
        // minimum of 1 still gives it a transparent picture to pack.
        int w = std::max(1, bw + 2 * pad), h = std::max(1, bh + 2 * pad);
        std::vector<int> cover(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        for (int y = 0; y < bh; ++y) {
            for (int x = 0; x < bw; ++x) {
                cover[static_cast<size_t>((y + pad) * w + x + pad)] =
                    g->bitmap.buffer[y * g->bitmap.pitch + x];
            }
        }
        Image img(w, h);
        for (int y = 0; y < h; ++y) {
            // Gradient by height in the line, so all glyphs share it.
            int lineY = ascent - g->bitmap_top + y - pad;
            // Runs from 0 at the top of the line (fill) to 1 at the bottom (fill2). With ascent
            // 38, descent 10, bitmap_top 30 and pad 2, row 2 gives lineY 8 and t = 8/48.
            double t = std::clamp(static_cast<double>(lineY) / std::max(1, ascent + descent), 0.0, 1.0);
            for (int x = 0; x < w; ++x) {
                int a = cover[static_cast<size_t>(y * w + x)];
                int o = 0;
                // The outline's alpha is the strongest coverage within a rough disc around the
                // pixel. For pad 2 the limit is 6, so offset (2,1) with 5 counts and (2,2) with 8
                // does not. Full coverage cannot be exceeded, so the search stops after that row.
                for (int dy = -pad; dy <= pad && o < 255; ++dy) {
                    for (int dx = -pad; dx <= pad; ++dx) {
                        int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h || dx * dx + dy * dy > pad * pad + pad) {
                            continue;
                        }
                        o = std::max(o, cover[static_cast<size_t>(sy * w + sx)]);
                    }
                }
                uint8_t* px = img.at(x, y);
                int outA = pad > 0 ? o : a;
                for (int c = 0; c < 3; ++c) {
                    int shift = 16 - 8 * c;
                    int fillC = static_cast<int>(channel(recipe.fill, shift) * (1 - t) +
                                                 channel(recipe.fill2, shift) * t);
                    // Without an outline both colours are the fill, so soft edges keep their
                    // colour and fade through alpha alone.
                    int lineC = pad > 0 ? channel(recipe.outline, shift) : fillC;
                    px[c] = static_cast<uint8_t>((fillC * a + lineC * (255 - a)) / 255);
                }
                px[3] = static_cast<uint8_t>(std::max(a, outA));
            }
        }
        frames.push_back({std::string(1, ch), std::move(img), 0, 0});
        // The picture starts pad pixels further left, so xoffset moves back by pad. yoffset needs
        // no such change, because the base written below is lowered by pad as well. Characters
        // that failed to load were skipped before both lists, which keeps the indexes in step.
        glyphs.push_back({code, static_cast<int>(g->bitmap_left) - pad, ascent - g->bitmap_top,
                          static_cast<int>(g->advance.x >> 6)});
    }
    FT_Done_Face(ftFace);
    FT_Done_FreeType(lib);
    page = packSheet(frames);
    std::ostringstream out;
    out << "info face=\"" << face << "\" size=" << recipe.size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=" << pad << "," << pad
        << "," << pad << "," << pad << " spacing=2,2\n";
    out << "common lineHeight=" << lineHeight << " base=" << ascent + pad << " scaleW=" << page.width
        << " scaleH=" << page.height << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pngName << "\"\n";
    out << "chars count=" << frames.size() << "\n";
    // Pairs picture and metrics by index, so frames must still be in the order they were added
    // after packing.
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        const auto& gl = glyphs[i];
        out << "char id=" << gl.code << " x=" << f.x << " y=" << f.y << " width=" << f.image.width
            << " height=" << f.image.height << " xoffset=" << gl.xoffset << " yoffset=" << gl.yoffset
            << " xadvance=" << gl.advance << " page=0 chnl=15\n";
    }
    fnt = out.str();
    return true;
}

} // namespace ag
