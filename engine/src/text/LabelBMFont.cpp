/*
 * Draws strings with bitmap fonts read from BMFont text files. loadFont parses a file into glyph,
 * kerning and page tables, and labels with the same path share them while at least one still holds
 * them. init and the setters store their value and run layOut, which turns the text into a list of
 * quads; draw only walks that list, so a change to text, width or alignment has no effect until
 * layOut has run. Without a usable font the label still lays out, as plain boxes drawn with a
 * placeholder texture.
 */
#include "engine/LabelBMFont.h"

#include "engine/Assets.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {

// Weak references keyed by the path as given: the labels own the font, and the cache alone never
// keeps one in memory.
std::map<std::string, std::weak_ptr<LabelBMFont::Font>>& fontCache() {
    static std::map<std::string, std::weak_ptr<LabelBMFont::Font>> cache;
    return cache;
}

// `key=value` pairs of one line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') {
            ++i;
        }
        size_t eq = line.find('=', i);
        size_t sp = line.find(' ', i);
        // A word with no '=' of its own is skipped, which is how the leading tag drops out. In
        // "char id=65" the space at 4 comes before the '=' at 7, so reading goes on at 5.
        if (eq == std::string::npos || (sp != std::string::npos && sp < eq)) {
            i = sp == std::string::npos ? line.size() : sp + 1;
            continue;
        }
        std::string key = line.substr(i, eq - i);
        size_t v = eq + 1;
        std::string value;
        if (v < line.size() && line[v] == '"') {
            size_t close = line.find('"', v + 1);
            // A quote that is never closed takes the rest of the line; i then lands past the end
            // and the loop stops.
            if (close == std::string::npos) {
                close = line.size();
            }
            value = line.substr(v + 1, close - v - 1);
            i = close + 1;
        } else {
            size_t end = line.find(' ', v);
            if (end == std::string::npos) {
                end = line.size();
            }
            value = line.substr(v, end - v);
            i = end;
        }
        // When a key is repeated, the last value wins.
        out[key] = value;
    }
    return out;
}

// A missing key reads as 0, and so does a value that does not start with a number.
float num(const std::map<std::string, std::string>& f, const char* key) {
    auto it = f.find(key);
    return it == f.end() ? 0.0f : std::strtof(it->second.c_str(), nullptr);
}

// Gives null when the file cannot be read or has no common or page line. Failures are not cached,
// so the next label with that path tries again and reports again.
std::shared_ptr<LabelBMFont::Font> loadFont(const std::string& path) {
    auto& cache = fontCache();
    auto it = cache.find(path);
    if (it != cache.end()) {
        // An expired entry falls through to a fresh load, which overwrites it at the end.
        if (auto live = it->second.lock()) {
            return live;
        }
    }
    std::string bytes;
    if (!FileUtils::getInstance()->getContents(path, bytes)) {
        Assets::reportMissing("font", path);
        return nullptr;
    }
    auto font = std::make_shared<LabelBMFont::Font>();
    std::string dir;
    // Page images are named relative to the font file, so its folder is kept with the slash:
    // "fonts/a.fnt" gives "fonts/". A path with no slash leaves the prefix empty.
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) {
        dir = path.substr(0, slash + 1);
    }
    std::istringstream in(bytes);
    std::string line;
    int lineNo = 0;
    bool sawCommon = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline splits at '\n' only, so files with Windows line ends would otherwise carry a
        // '\r' into the last value or the tag.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string tag = line.substr(0, line.find(' '));
        auto f = fields(line);
        if (tag == "common") {
            font->lineHeight = num(f, "lineHeight");
            font->base = num(f, "base");
            sawCommon = true;
        } else if (tag == "page") {
            auto file = f.find("file");
            if (file == f.end()) {
                logWarning("LabelBMFont: %s:%d: page without a file", path.c_str(), lineNo);
                continue;
            }
            // Negative ids are raised to 0 first, because converting a negative float to an
            // unsigned type is undefined.
            auto id = size_t(std::max(0.0f, num(f, "id")));
            // Bounds the resize below, so one bad line cannot ask for a huge page list.
            if (id > 64) {
                logWarning("LabelBMFont: %s:%d: page id %zu out of range", path.c_str(), lineNo, id);
                continue;
            }
            // Pages may come in any order; gaps stay null and draw skips their glyphs.
            if (font->pages.size() <= id) {
                font->pages.resize(id + 1);
            }
            font->pages[id] = TextureCache::getInstance()->addImage(dir + file->second);
        } else if (tag == "char") {
            if (!f.count("id")) {
                logWarning("LabelBMFont: %s:%d: char without an id", path.c_str(), lineNo);
                continue;
            }
            LabelBMFont::Glyph g;
            g.rect = Rect(num(f, "x"), num(f, "y"), num(f, "width"), num(f, "height"));
            g.xOffset = num(f, "xoffset");
            g.yOffset = num(f, "yoffset");
            g.xAdvance = num(f, "xadvance");
            g.page = int(num(f, "page"));
            // The id passes through a float, which holds whole numbers exactly up to 16777216,
            // well above the highest Unicode code point.
            font->glyphs[uint32_t(num(f, "id"))] = g;
        } else if (tag == "kerning") {
            // The first character goes in the upper 32 bits and the second in the lower, so "AV"
            // is 65 << 32 | 86. layOut builds its lookup keys the same way; change both together.
            uint64_t key = (uint64_t(uint32_t(num(f, "first"))) << 32) | uint32_t(num(f, "second"));
            font->kerning[key] = num(f, "amount");
        }
    }
    if (!sawCommon || font->pages.empty()) {
        logWarning("LabelBMFont: %s:%d: not a BMFont text file (no common or page line)", path.c_str(),
                   lineNo);
        Assets::reportMissing("font", path);
        return nullptr;
    }
    cache[path] = font;
    return font;
}

} // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    return create(text, fntFile, 0, TextHAlignment::Left);
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    return createRef<LabelBMFont>(text, fntFile, width, alignment);
}

// A missing font does not make this fail: the label gets a placeholder texture and still returns
// true. The fields must be set before layOut, which reads them.
bool LabelBMFont::init(const std::string& text, const std::string& fntFile, float width,
                       TextHAlignment alignment) {
    anchor_ = {0.5f, 0.5f};
    text_ = text;
    fntFile_ = fntFile;
    width_ = width;
    alignment_ = alignment;
    font_ = loadFont(fntFile);
    if (!font_) {
        placeholder_ = Texture::createPlaceholder("missing-font:" + fntFile);
    }
    layOut();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        layOut();
    }
}

void LabelBMFont::setWidth(float width) {
    if (width != width_) {
        width_ = width;
        layOut();
    }
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        layOut();
    }
}

// Drops only entries whose font no label holds any more; fonts in use stay shared. erase hands
// back the next iterator, so the loop must not advance again after it.
void LabelBMFont::purgeCachedData() {
    auto& cache = fontCache();
    for (auto it = cache.begin(); it != cache.end();) {
        it = it->second.expired() ? cache.erase(it) : std::next(it);
    }
}

// Rebuilds everything from the stored text, width, alignment and font: split into lines, measure
// them, then place the glyphs. Coordinates have y going up with the origin at the lower left of
// the box.
void LabelBMFont::layOut() {
    placed_.clear();
    std::vector<uint32_t> cps = decodeUtf8(text_);
    // A missing font still takes room: boxes of a plain size so layout code keeps working.
    float lineHeight = font_ ? font_->lineHeight : 32;
    auto glyphFor = [&](uint32_t cp) -> const Glyph* {
        if (!font_) {
            return nullptr;
        }
        // A character the font lacks is shown as '?'; if that is missing too, it is left out and
        // takes no room.
        auto it = font_->glyphs.find(cp);
        if (it == font_->glyphs.end()) {
            it = font_->glyphs.find('?');
        }
        return it == font_->glyphs.end() ? nullptr : &it->second;
    };
    auto advanceOf = [&](uint32_t cp) -> float {
        if (!font_) {
            return cp == ' ' ? 10.0f : 20.0f;
        }
        const Glyph* g = glyphFor(cp);
        return g ? g->xAdvance : 0.0f;
    };

    // Break into lines (at '\n', and at spaces past the width).
    std::vector<std::vector<uint32_t>> lines(1);
    float lineWidth = 0;
    // Index of the latest space in the current line, or npos when there is nowhere to break.
    size_t lastSpace = std::string::npos;
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            lines.emplace_back();
            lineWidth = 0;
            lastSpace = std::string::npos;
            continue;
        }
        auto& line = lines.back();
        line.push_back(cp);
        lineWidth += advanceOf(cp);
        if (cp == ' ') {
            lastSpace = line.size() - 1;
        }
        // Breaks at the last space, which is dropped. With width 100 and advances of 20, "ab cdef"
        // overflows at 'e': "ab" stays and "cde" starts the next line at 60. A word with no space
        // before it is left too wide, and a space at index 0 does not count, since it would leave
        // an empty line.
        if (width_ > 0 && lineWidth > width_ && lastSpace != std::string::npos && lastSpace > 0) {
            // Copied out before the line is cut. push_back may move the lines in memory, so the
            // reference `line` must not be used after it.
            std::vector<uint32_t> rest(line.begin() + std::ptrdiff_t(lastSpace) + 1, line.end());
            line.resize(lastSpace);
            lines.push_back(rest);
            lineWidth = 0;
            for (uint32_t r : rest) {
                lineWidth += advanceOf(r);
            }
            lastSpace = std::string::npos;
        }
    }

    std::vector<float> widths;
    float widest = 0;
    for (const auto& line : lines) {
        float w = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            w += advanceOf(line[i]);
            if (font_ && i + 1 < line.size()) {
                // Kerning is looked up for the characters of the text, not for a '?' drawn in
                // their place.
                auto k = font_->kerning.find((uint64_t(line[i]) << 32) | line[i + 1]);
                if (k != font_->kerning.end()) {
                    w += k->second;
                }
            }
        }
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    // The box is at least the set width, so alignment works against that, and grows when a line is
    // wider. In a box of 200, a line of 120 starts at 80 when right-aligned and at 40 when
    // centred.
    float boxWidth = std::max(widest, width_);
    float height = lineHeight * float(lines.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = alignment_ == TextHAlignment::Left    ? 0
                  : alignment_ == TextHAlignment::Right ? boxWidth - widths[li]
                                                        : (boxWidth - widths[li]) / 2;
        // The first line is at the top: three lines of 32 have their tops at 96, 64 and 32.
        float lineTop = height - lineHeight * float(li);
        const auto& line = lines[li];
        for (size_t i = 0; i < line.size(); ++i) {
            uint32_t cp = line[i];
            if (!font_) {
                if (cp != ' ') {
                    placed_.push_back({Rect(x + 2, lineTop - lineHeight + 4, 16, lineHeight - 8), Rect(), 0});
                }
                x += advanceOf(cp);
                continue;
            }
            const Glyph* g = glyphFor(cp);
            if (!g) {
                continue;
            }
            // Glyphs with no picture, such as a space, only move the pen.
            if (g->rect.size.width > 0 && g->rect.size.height > 0) {
                // yOffset counts down from the line's top, while the quad starts at its lower
                // edge: top 64, offset 5 and height 20 give a quad from 39 to 59.
                float top = lineTop - g->yOffset;
                placed_.push_back(
                    {Rect(x + g->xOffset, top - g->rect.size.height, g->rect.size.width, g->rect.size.height),
                     g->rect, g->page});
            }
            x += g->xAdvance;
            if (i + 1 < line.size()) {
                auto k = font_->kerning.find((uint64_t(cp) << 32) | line[i + 1]);
                if (k != font_->kerning.end()) {
                    x += k->second;
                }
            }
        }
    }
    // Empty text still makes one empty line above, so its size is set to zero here.
    setContentSize(Size(text_.empty() ? 0 : boxWidth, text_.empty() ? 0 : height));
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    if (opacity == 0) {
        return;
    }
    Color4B c{color.r, color.g, color.b, opacity};
    for (const Placed& p : placed_) {
        // A negative page becomes a huge index when made unsigned, so the one comparison catches
        // both ends of the range.
        Texture* page =
            font_ ? (size_t(p.page) < font_->pages.size() ? font_->pages[size_t(p.page)].get() : nullptr)
                  : placeholder_.get();
        if (!page) {
            continue;
        }
        AffineTransform shift;
        shift.tx = p.dest.minX();
        shift.ty = p.dest.minY();
        renderer.drawQuad(page, p.tex, toWorld.concat(shift), p.dest.size, c);
    }
}

} // namespace eng
