/*
 * Shows system-font text as a sprite whose texture is rendered by FontLibrary. The setters
 * compare, store and call refresh when the picture itself has to change; refresh renders the
 * letters and, for an outline or shadow, a second, larger mask behind them. draw puts down shadow,
 * outline and letters in that order. Both pictures are white with coverage in alpha, so colours
 * and opacity are applied at draw time and need no new render.
 */
#include "engine/LabelTTF.h"

#include "text/FontLibrary.h"

#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The shift is made in the label's own space, so shadow and outline offsets turn and scale with
// the label.
AffineTransform shifted(const AffineTransform& toWorld, float dx, float dy) {
    AffineTransform shift;
    shift.tx = dx;
    shift.ty = dy;
    return toWorld.concat(shift);
}

} // namespace

// Needs no label and makes no texture. A wrapWidth of 0 or less means no wrapping, and the height
// is left open so the text decides it.
LabelTTF::Metrics LabelTTF::measure(const std::string& text, const std::string& fontName, float fontSize,
                                    float wrapWidth, bool phrasesOnly) {
    TextStyle style{
        fontName,   fontSize, Size(std::max(wrapWidth, 0.0f), 0), TextHAlignment::Left, TextVAlignment::Top,
        phrasesOnly};
    TextMetrics m = FontLibrary::measure(text, style);
    return {m.lines, m.widest, m.height};
}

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

// refresh reads every stored field, so it has to come after the assignments.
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

// Changes several properties with at most one render, where the separate setters would render once
// for each change.
void LabelTTF::setLayout(const std::string& text, float fontSize, Size dimensions, bool phrasesOnly) {
    if (text != text_ || fontSize != fontSize_ || !(dimensions == dimensions_) ||
        phrasesOnly != phrasesOnly_) {
        text_ = text;
        fontSize_ = fontSize;
        dimensions_ = dimensions;
        phrasesOnly_ = phrasesOnly;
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

void LabelTTF::setOutline(Color3B color, float width) {
    outlineColor_ = color;
    // Clamped before the comparison, so a negative width on a label without an outline counts as
    // no change. The colour is only a tint in draw and never needs a render.
    width = std::max(width, 0.0f);
    if (width != outlineWidth_) {
        outlineWidth_ = width;
        refresh();
    }
}

void LabelTTF::setShadow(Color3B color, Vec2 offset, uint8_t opacity) {
    shadowColor_ = color;
    shadowOpacity_ = opacity;
    // The mask does not depend on where the shadow falls, so only switching it on or off needs a
    // refresh: (0, 0) to (2, -2) renders, (2, -2) to (4, -4) just moves the quad.
    bool had = shadowOffset_.x != 0 || shadowOffset_.y != 0;
    shadowOffset_ = offset;
    bool has = offset.x != 0 || offset.y != 0;
    if (has != had) {
        refresh();
    }
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    if (!texture_ || opacity == 0) {
        return;
    }
    if (edge_) {
        // The mask is larger than the text by this margin on every side, so it is drawn from -pad
        // to line up with the letters.
        float pad = float(edgePad_);
        Size size(float(edge_->getPixelsWide()), float(edge_->getPixelsHigh()));
        if (shadowOffset_.x != 0 || shadowOffset_.y != 0) {
            // The shadow fades with the label: opacity 128 and shadow opacity 128 give 64. The
            // product is taken as unsigned, as it would not fit in a byte.
            auto a = uint8_t(unsigned(opacity) * shadowOpacity_ / 255);
            renderer.drawQuad(edge_.get(), Rect(),
                              shifted(toWorld, shadowOffset_.x - pad, shadowOffset_.y - pad), size,
                              Color4B{shadowColor_.r, shadowColor_.g, shadowColor_.b, a});
        }
        if (outlineWidth_ > 0) {
            renderer.drawQuad(edge_.get(), Rect(), shifted(toWorld, -pad, -pad), size,
                              Color4B{outlineColor_.r, outlineColor_.g, outlineColor_.b, opacity});
        }
    }
    Sprite::draw(renderer, toWorld, opacity, color);
}

// The letters grown by the outline's width, as a white mask with soft edges.
void LabelTTF::refreshEdge(const std::vector<uint8_t>& face, int width, int height) {
    // The mask serves both effects, so a shadow without an outline needs it too.
    bool shadow = shadowOffset_.x != 0 || shadowOffset_.y != 0;
    if (outlineWidth_ <= 0 && !shadow) {
        edge_ = nullptr;
        edgePad_ = 0;
        return;
    }
    float r = outlineWidth_;
    // One pixel beyond the rounded-up radius leaves room for the soft rim and keeps every stamped
    // offset inside the mask. A width of 2 gives a pad of 3, and the mask is 6 larger each way.
    int pad = int(std::ceil(r)) + 1;
    int w = width + 2 * pad, h = height + 2 * pad;
    struct Offset {
        int dx, dy;
        float weight;
    };
    std::vector<Offset> disc;
    for (int dy = -pad; dy <= pad; ++dy) {
        for (int dx = -pad; dx <= pad; ++dx) {
            // Full weight inside the radius, falling to 0 over one pixel around it. For r = 2,
            // distance 1 gives 1, distance 2 gives 0.5 and distance 3 gives 0.
            float weight = std::clamp(r + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight > 0) {
                disc.push_back({dx, dy, weight});
            }
        }
    }
    std::vector<uint8_t> alpha(size_t(w) * size_t(h), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t a = face[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3];
            if (a == 0) {
                continue;
            }
            for (const Offset& o : disc) {
                uint8_t& out = alpha[size_t(y + pad + o.dy) * size_t(w) + size_t(x + pad + o.dx)];
                // Each covered pixel stamps the disc, and the strongest value wins. Adding them up
                // would fill the soft rim wherever stamps overlap.
                out = std::max(out, uint8_t(std::lround(float(a) * o.weight)));
            }
        }
    }
    // Transparent pixels are white as well, so texture filtering does not pull dark colour into
    // the edges.
    std::vector<uint8_t> pixels(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) {
        pixels[i * 4 + 3] = alpha[i];
    }
    edge_ = Texture::createWithPixels(w, h, std::move(pixels), "text-edge:" + text_);
    edgePad_ = pad;
}

void LabelTTF::refresh() {
    TextStyle style{fontName_, fontSize_, dimensions_, hAlign_, vAlign_, phrasesOnly_};
    TextBitmap bitmap = FontLibrary::render(text_, style);
    // Counts every render, including those that give an empty picture.
    ++renders_;
    // With no picture, both textures are dropped and draw returns early, but the label keeps the
    // size it was asked to have.
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        edge_ = nullptr;
        texture_ = nullptr;
        rect_ = Rect();
        setContentSize(Size(dimensions_.width, dimensions_.height));
        return;
    }
    // Must run before the pixels are moved into the face texture below; after that the bitmap no
    // longer holds them.
    refreshEdge(bitmap.pixels, bitmap.width, bitmap.height);
    Texture* t =
        Texture::createWithPixels(bitmap.width, bitmap.height, std::move(bitmap.pixels), "text:" + text_);
    t->setPlaceholder(bitmap.placeholder);
    texture_ = t;
    frame_ = nullptr;
    setTextureRect(Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
}

} // namespace eng
