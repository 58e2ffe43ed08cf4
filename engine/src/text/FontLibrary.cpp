/*
 * Turns a font name and UTF-8 text into line measurements or a white RGBA picture with the glyphs
 * in its alpha channel, using SDL_ttf. Measuring and rendering share one path: the name is
 * resolved to a file, a main and a fallback font are opened at a whole pixel size, and the text is
 * decoded to code points, broken into lines and given widths. Rendering then repeats the split
 * into font runs and paints them. Opened fonts live in one process-wide map until closeAll empties
 * it, so font pointers must not be kept across that call.
 */
#include "text/FontLibrary.h"

#include "engine/Utf8.h"

#include "engine/Assets.h"
#include "engine/FileUtils.h"
#include "engine/LineBreak.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sys/stat.h>

namespace eng {

namespace {

// Searched in order, first hit wins. Entries need their trailing slash because the file name is
// appended directly.
const char* const kFontDirs[] = {"/usr/share/fonts/truetype/liberation/",
                                 "/usr/share/fonts/truetype/liberation2/",
                                 "/usr/share/fonts/truetype/dejavu/", "/usr/local/share/fonts/"};
const char* const kFallbackFonts[] = {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"};

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes of UTF-8 names can be where char is signed.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The size test must come first: with a shorter string the subtraction would wrap around.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string findSystemFont(const std::string& file) {
    for (const char* dir : kFontDirs) {
        std::string p = std::string(dir) + file;
        if (fileExists(p)) {
            return p;
        }
    }
    return {};
}

// "Helvetica-BoldOblique" -> "LiberationSans-BoldItalic.ttf", "DejaVu Sans Bold" -> "DejaVuSans-Bold.ttf".
std::string systemFileFor(const std::string& name) {
    std::string n = lower(name);
    // Tested before the other families, since "DejaVu Sans Mono" also contains "mono". Here it
    // gives DejaVuSans.ttf, and italic is ignored.
    if (n.find("dejavu") != std::string::npos) {
        bool bold = n.find("bold") != std::string::npos;
        return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    }
    std::string family = "Sans";
    if (n.find("courier") != std::string::npos || n.find("mono") != std::string::npos) {
        family = "Mono";
    } else if (n.find("times") != std::string::npos || n.find("serif") != std::string::npos ||
               n.find("georgia") != std::string::npos) {
        // "sans-serif" contains "serif" too, so "sans" has to win: "Sans-Serif" stays Sans, while
        // "Georgia" becomes Serif.
        family = n.find("sans") != std::string::npos ? "Sans" : "Serif";
    }
    // A black weight counts as bold, so "Arial-Black" gives LiberationSans-Bold.ttf.
    bool bold = n.find("bold") != std::string::npos || n.find("black") != std::string::npos;
    bool italic = n.find("italic") != std::string::npos || n.find("oblique") != std::string::npos;
    std::string style = bold && italic ? "BoldItalic" : bold ? "Bold" : italic ? "Italic" : "Regular";
    return "Liberation" + family + "-" + style + ".ttf";
}

// Starts SDL_ttf on first need. The check keeps its initialisation count from rising on each call;
// a failed start is not remembered, so the next call tries again.
bool ensureTtf() {
    if (TTF_WasInit() > 0) {
        return true;
    }
    if (TTF_Init() != 0) {
        logError("FontLibrary: SDL_ttf cannot start: %s", TTF_GetError());
        return false;
    }
    return true;
}

std::map<std::pair<std::string, int>, TTF_Font*>& openFonts() {
    // Never destroyed: fonts stay open (and reachable) until the process ends.
    static auto* fonts = new std::map<std::pair<std::string, int>, TTF_Font*>();
    return *fonts;
}

// The map owns the returned font, so callers must not close it. Null comes back for an empty path,
// a failed start of SDL_ttf or a file that will not open.
TTF_Font* openFont(const std::string& path, int size) {
    if (path.empty() || !ensureTtf()) {
        return nullptr;
    }
    auto key = std::make_pair(path, size);
    auto& fonts = openFonts();
    auto it = fonts.find(key);
    if (it != fonts.end()) {
        return it->second;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) {
        logWarning("FontLibrary: cannot open %s: %s", path.c_str(), TTF_GetError());
    }
    // A failure is stored as null as well, so a bad file is tried and logged once per path and
    // size until closeAll.
    fonts[key] = f;
    return f;
}

std::string fallbackPath() {
    for (const char* p : kFallbackFonts) {
        if (fileExists(p)) {
            return p;
        }
    }
    return {};
}

// The fonts one text is drawn with: the chosen one, and the Japanese one for what it lacks.
struct Fonts {
    TTF_Font* main = nullptr;
    TTF_Font* fallback = nullptr;
    // True only when neither font could be opened; the size below then stands in for real font
    // metrics.
    bool placeholder = false;
    float size = 12;

    // Returns null only when both fonts are null. ASCII stays with the main font without a glyph
    // lookup, and a character that neither font has also goes to the main font.
    TTF_Font* fontFor(uint32_t cp) const {
        if (!main) {
            return fallback;
        }
        if (cp < 0x80 || !fallback || TTF_GlyphIsProvided32(main, cp)) {
            return main;
        }
        return TTF_GlyphIsProvided32(fallback, cp) ? fallback : main;
    }
    int lineSkip() const {
        // With no font, size 12 gives int(14.4) = 14 pixels per line.
        int skip = main ? TTF_FontLineSkip(main) : fallback ? TTF_FontLineSkip(fallback) : int(size * 1.2f);
        return std::max(skip, 1);
    }
    int ascent() const {
        return main ? TTF_FontAscent(main) : fallback ? TTF_FontAscent(fallback) : int(size);
    }
};

Fonts fontsFor(const TextStyle& style) {
    Fonts f;
    f.size = style.fontSize;
    // SDL_ttf takes whole sizes, so 12.5 opens at 13 and 0.3 is raised to 1.
    int px = std::max(1, int(std::lround(style.fontSize)));
    std::string path = FontLibrary::resolve(style.fontName);
    f.main = openFont(path, px);
    f.fallback = openFont(fallbackPath(), px);
    if (!f.main && !f.fallback) {
        f.placeholder = true;
    }
    return f;
}

// A run of code points drawn with one font.
struct Run {
    TTF_Font* font;
    std::string text;
};

// Covers the half-open range [from, to). Neighbours with the same font share a run, so Latin,
// Japanese, Latin makes three runs when only the fallback has the Japanese glyphs. An empty range
// makes none.
std::vector<Run> splitRuns(const Fonts& fonts, const std::vector<uint32_t>& cps, size_t from, size_t to) {
    std::vector<Run> runs;
    for (size_t i = from; i < to; ++i) {
        TTF_Font* f = fonts.fontFor(cps[i]);
        if (runs.empty() || runs.back().font != f) {
            runs.push_back({f, {}});
        }
        appendUtf8(runs.back().text, cps[i]);
    }
    return runs;
}

int runWidth(const Fonts& fonts, const Run& run) {
    if (!run.font) {
        // Without a font the width is estimated per code point, not per byte: size 20 and three
        // characters give 33 pixels.
        return int(std::lround(fonts.size * 0.55f * float(decodeUtf8(run.text).size())));
    }
    int w = 0, h = 0;
    TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
    return w;
}

int spanWidth(const Fonts& fonts, const std::vector<uint32_t>& cps, size_t from, size_t to) {
    int w = 0;
    for (const Run& r : splitRuns(fonts, cps, from, to)) {
        w += runWidth(fonts, r);
    }
    return w;
}

// Lines as [from, to) ranges of code points, wrapped at `limit` pixels when it is positive (see
// engine/LineBreak.h for where a line may end).
std::vector<std::pair<size_t, size_t>> breakLines(const Fonts& fonts, const std::vector<uint32_t>& cps,
                                                  int limit, bool phrasesOnly) {
    std::vector<std::pair<size_t, size_t>> lines;
    auto width = [&](size_t a, size_t b) { return float(spanWidth(fonts, cps, a, b)); };
    size_t start = 0;
    // Runs one step past the end so that the last paragraph is closed without a newline.
    // Unwrapped, "a\n" yields [0,1) and the empty line [2,2).
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') {
            continue;
        }
        if (limit <= 0) {
            lines.emplace_back(start, i);
        } else {
            for (const LineRange& line : breakParagraph(cps, start, i, float(limit), width, phrasesOnly)) {
                lines.emplace_back(line.from, line.to);
            }
        }
        start = i + 1;
    }
    return lines;
}

// Widths run parallel to lines, and the line ranges index into cps, so the three must stay
// together.
struct Layout {
    std::vector<uint32_t> cps;
    std::vector<std::pair<size_t, size_t>> lines;
    std::vector<int> widths;
    int width = 0, height = 0, lineSkip = 1;
};

Layout layOut(const Fonts& fonts, const std::string& text, const TextStyle& style) {
    Layout l;
    l.cps = decodeUtf8(text);
    // Zero means no wrapping. The floor keeps lines inside a fractional box: 100.7 wraps at 100,
    // and a width below 1 does not wrap at all.
    int limit = style.dimensions.width > 0 ? int(std::floor(style.dimensions.width)) : 0;
    l.lines = breakLines(fonts, l.cps, limit, style.phrasesOnly);
    l.lineSkip = fonts.lineSkip();
    int widest = 0;
    for (auto& [a, b] : l.lines) {
        l.widths.push_back(spanWidth(fonts, l.cps, a, b));
        widest = std::max(widest, l.widths.back());
    }
    // A word wider than the box is never cut: the picture grows to hold it.
    l.width = std::max(std::max(limit, widest), 1);
    int textHeight = int(l.lines.size()) * l.lineSkip;
    // A given height is kept even if the text is taller; render then drops the rows that fall
    // outside.
    l.height =
        style.dimensions.height > 0 ? int(std::ceil(style.dimensions.height)) : std::max(textHeight, 1);
    return l;
}

} // namespace

// Names with a font extension are looked up as game files first. If that fails, the miss is
// reported and the name is matched to a system font like any other. An empty result means nothing
// was found, which openFont turns into null.
std::string FontLibrary::resolve(const std::string& fontName) {
    std::string n = lower(fontName);
    if (endsWith(n, ".ttf") || endsWith(n, ".otf") || endsWith(n, ".ttc")) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(fontName);
        if (!full.empty()) {
            return full;
        }
        Assets::reportMissing("font", fontName);
    }
    std::string file = systemFileFor(fontName);
    std::string path = findSystemFont(file);
    // A missing style or family falls back to regular sans; the comparison avoids repeating the
    // search that just failed.
    if (path.empty() && file != "LiberationSans-Regular.ttf") {
        path = findSystemFont("LiberationSans-Regular.ttf");
    }
    if (path.empty()) {
        Assets::reportMissing("font", std::string(kFontDirs[0]) + file);
    }
    return path;
}

TextMetrics FontLibrary::measure(const std::string& text, const TextStyle& style) {
    TextMetrics m;
    if (text.empty()) {
        return m;
    }
    Fonts fonts = fontsFor(style);
    Layout l = layOut(fonts, text, style);
    m.lines = int(l.lines.size());
    for (int w : l.widths) {
        m.widest = std::max(m.widest, float(w));
    }
    // Counts the text lines alone, so it can differ from the bitmap height when the style sets a
    // box height.
    m.height = float(l.lines.size()) * float(l.lineSkip);
    return m;
}

TextBitmap FontLibrary::render(const std::string& text, const TextStyle& style) {
    TextBitmap out;
    if (text.empty()) {
        return out;
    }
    Fonts fonts = fontsFor(style);
    Layout l = layOut(fonts, text, style);
    out.width = l.width;
    out.height = l.height;
    out.placeholder = fonts.placeholder;
    out.pixels.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    // Transparent pixels are white too, so only alpha carries the shape and smoothing at glyph
    // edges mixes in no dark colour.
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
        out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = 255;
    }
    int textHeight = int(l.lines.size()) * l.lineSkip;
    // Can be negative when the text is taller than the box: 60 pixels in 40 starts at -20 for
    // bottom and -10 for centre.
    int top = style.vAlign == TextVAlignment::Top      ? 0
              : style.vAlign == TextVAlignment::Bottom ? out.height - textHeight
                                                       : (out.height - textHeight) / 2;
    int ascent = fonts.ascent();
    for (size_t li = 0; li < l.lines.size(); ++li) {
        int lineWidth = l.widths[li];
        // Never negative, since layOut makes the picture at least as wide as the widest line. A 70
        // pixel line in 100 starts at 30 for right and 15 for centre.
        int x = style.hAlign == TextHAlignment::Left    ? 0
                : style.hAlign == TextHAlignment::Right ? out.width - lineWidth
                                                        : (out.width - lineWidth) / 2;
        int y = top + int(li) * l.lineSkip;
        for (const Run& run : splitRuns(fonts, l.cps, l.lines[li].first, l.lines[li].second)) {
            int w = runWidth(fonts, run);
            if (!run.font) {
                // No font at all: a visible box per run so the missing font is seen.
                for (int py = std::max(0, y); py < std::min(out.height, y + l.lineSkip); ++py) {
                    for (int px = std::max(0, x); px < std::min(out.width, x + w); ++px) {
                        out.pixels[(size_t(py) * size_t(out.width) + size_t(px)) * 4 + 3] = 160;
                    }
                }
                x += w;
                continue;
            }
            SDL_Surface* glyphs =
                TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            // RGBA32 fixes the byte order in memory, so alpha is byte 3 of each pixel on any
            // platform.
            SDL_Surface* rgba =
                glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (rgba) {
                // Puts runs of both fonts on one baseline: with ascents of 18 for the line and 16
                // for this run, the run moves down 2 pixels.
                int dy = y + ascent - TTF_FontAscent(run.font);
                SDL_LockSurface(rgba);
                for (int sy = 0; sy < rgba->h; ++sy) {
                    int ty = dy + sy;
                    if (ty < 0 || ty >= out.height) {
                        continue;
                    }
                    // Rows are stepped by pitch, because a surface row may be padded beyond its
                    // width.
                    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + sy * rgba->pitch;
                    for (int sx = 0; sx < rgba->w; ++sx) {
                        int tx = x + sx;
                        if (tx < 0 || tx >= out.width) {
                            continue;
                        }
                        uint8_t& a = out.pixels[(size_t(ty) * size_t(out.width) + size_t(tx)) * 4 + 3];
                        // Keeps the stronger coverage where runs overlap, so the transparent
                        // margin of one glyph cannot erase its neighbour.
                        a = std::max(a, row[sx * 4 + 3]);
                    }
                }
                SDL_UnlockSurface(rgba);
            }
            // Both frees accept null, so a failed render or conversion needs no branch; the run
            // still advances x by its width.
            SDL_FreeSurface(rgba);
            SDL_FreeSurface(glyphs);
            x += w;
        }
    }
    return out;
}

// Call before shutting SDL_ttf down. Clearing the map also forgets failed opens, so later calls
// load fonts afresh.
void FontLibrary::closeAll() {
    for (auto& [key, font] : openFonts()) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    openFonts().clear();
}

} // namespace eng
