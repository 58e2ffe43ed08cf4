/*
 * Builds labels whose text is sized to the room it has. The style functions fill in a LabelStyle,
 * init() applies its colours, ring and shadow, and setString() asks fit() for a size and wrap
 * width before handing the text to the base class. fit() does nothing but measure, so it can be
 * called without a label. keepInGameArea() is a separate last step for a node that already has its
 * parent and position.
 */
#include "core/GameLabel.h"

#include "core/GlobalData.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kShrinkStep = 0.9f;
constexpr uint8_t kShadowOpacity = 150;

// A tenth of the size in whole units, but at least 2: size 30 gets 3, size 12 gets 2.
float edgeFor(float size) {
    return std::max(2.0f, std::round(size * 0.1f));
}

// Never above the style's own size, so the shrinking loops can end. By default size 60 may go down
// to 30, size 20 to 16, and size 12 stays at 12.
float smallestFor(const LabelStyle& style) {
    if (style.minSize > 0) {
        return std::min(style.minSize, style.size);
    }
    return std::min(style.size, std::max(GameLabel::kSmallest, style.size * 0.5f));
}

// Japanese or Chinese in the text: lines may break inside its words.
bool hasWideText(const std::string& text) {
    for (uint32_t cp : eng::decodeUtf8(text)) {
        // This takes in everything from U+2E80 up, so Hangul and most emoji count as wide too.
        if (cp >= 0x2E80) {
            return true;
        }
    }
    return false;
}

} // namespace

LabelStyle GameLabel::caption(float size) {
    LabelStyle s;
    s.size = size;
    s.edgeWidth = edgeFor(size);
    s.shadow = false;
    return s;
}

LabelStyle GameLabel::banner(float size, eng::Color3B face) {
    LabelStyle s;
    s.size = size;
    s.face = face;
    s.edgeWidth = edgeFor(size);
    return s;
}

LabelStyle GameLabel::price(float size) {
    LabelStyle s;
    s.size = size;
    s.face = kSun;
    s.edgeWidth = edgeFor(size);
    s.onTop = true;
    return s;
}

LabelStyle GameLabel::tag(float size, float maxWidth) {
    LabelStyle s;
    s.size = size;
    s.edgeWidth = edgeFor(size);
    s.maxWidth = maxWidth;
    s.maxLines = 2;
    s.onTop = true;
    return s;
}

LabelStyle GameLabel::board(float size, eng::Color3B face) {
    LabelStyle s;
    s.size = size;
    s.face = face;
    s.edgeWidth = 0;
    s.shadow = false;
    return s;
}

// Tries sizes from large to small and returns the first that fits. If none does, the result is the
// last try, at the smallest size, with `fits` false.
GameLabel::Fit GameLabel::fit(const std::string& text, const LabelStyle& style) {
    // The width alone makes a box; a box with height 0 limits the width and lets the text grow
    // downwards.
    bool boxed = style.box.width > 0;
    float room = boxed                ? style.box.width
                 : style.maxWidth > 0 ? style.maxWidth
                                      : GlobalData::gameWidth() - 2 * kAreaInset;
    // The outline is drawn outside the letters: it needs room too.
    room = std::max(1.0f, room - 2 * style.edgeWidth);
    float smallest = smallestFor(style);
    Fit f;
    // Each try overwrites `f`, fitting or not, which is how the last failed try becomes the
    // result.
    auto take = [&f, room](float size, float wrap, const eng::LabelTTF::Metrics& m, bool fits) {
        f = Fit{size, wrap, m.lines, m.widest, m.height, fits, room};
        return fits;
    };
    // Japanese is made smaller before a line would end inside a word (シャドウキッ|ク): first
    // every size with lines that end between phrases only, then the usual rules.
    if (!boxed && style.maxLines > 1 && hasWideText(text)) {
        // The step is clamped to the smallest size, so that size itself is tried: from 30 down to
        // 16 the sizes are 30, 27, 24.3, 21.9, 19.7, 17.7, 16.
        for (float size = style.size;; size = std::max(smallest, size * kShrinkStep)) {
            eng::LabelTTF::Metrics natural = eng::LabelTTF::measure(text, kFont, size);
            if (take(size, 0, natural, natural.widest <= room)) {
                return f;
            }
            eng::LabelTTF::Metrics m = eng::LabelTTF::measure(text, kFont, size, room, true);
            // A text with four lines of its own may keep them under maxLines 2; the limit holds
            // back only lines added by wrapping. The width is tested as well, since a piece that
            // cannot be broken may still stick out.
            if (take(size, room, m, m.widest <= room && m.lines <= std::max(style.maxLines, natural.lines))) {
                f.phrasesOnly = true;
                return f;
            }
            // Phrase breaks failed at all sizes, so the loop below starts again from the full size
            // with the ordinary breaks.
            if (size <= smallest) {
                break;
            }
        }
    }
    for (float size = style.size;; size = std::max(smallest, size * kShrinkStep)) {
        bool last = size <= smallest;
        if (boxed) {
            eng::LabelTTF::Metrics m = eng::LabelTTF::measure(text, kFont, size, room);
            bool fits = m.widest <= room && (style.box.height <= 0 || m.height <= style.box.height);
            if (take(size, room, m, fits) || last) {
                return f;
            }
            continue;
        }
        // The text's own line breaks are kept; more lines come only from wrapping.
        eng::LabelTTF::Metrics natural = eng::LabelTTF::measure(text, kFont, size);
        // Wrap width 0 records that no wrapping is needed.
        if (take(size, 0, natural, natural.widest <= room)) {
            return f;
        }
        if (style.maxLines > 1) {
            eng::LabelTTF::Metrics m = eng::LabelTTF::measure(text, kFont, size, room);
            if (take(size, room, m, m.widest <= room && m.lines <= std::max(style.maxLines, natural.lines))) {
                return f;
            }
        }
        if (last) {
            return f;
        }
    }
}

// The colour channels are made linear before they are weighted. White on black gives 1.05 / 0.05 =
// 21, equal colours give 1, and the order of the arguments does not matter.
float GameLabel::contrast(eng::Color3B a, eng::Color3B b) {
    auto luminance = [](eng::Color3B c) {
        auto channel = [](uint8_t v) {
            float s = float(v) / 255.0f;
            return s <= 0.03928f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A face in the plum of the ring itself has contrast 1 with it, so it gets white. Sun yellow is
// far enough from plum and keeps the style's ring.
eng::Color3B GameLabel::ringFor(const LabelStyle& style) {
    if (contrast(style.face, style.edge) < kRingContrast &&
        contrast(style.face, kWhite) > contrast(style.face, style.edge)) {
        return kWhite;
    }
    return style.edge;
}

GameLabel* GameLabel::create(const std::string& text, const LabelStyle& style) {
    return eng::createRef<GameLabel>(text, style);
}

bool GameLabel::init(const std::string& text, const LabelStyle& style) {
    if (!eng::LabelTTF::init("", kFont, style.size, eng::Size(), style.align, eng::TextVAlignment::Center)) {
        return false;
    }
    // Must be stored before setString() below, which fits the text against style_.
    style_ = style;
    setColor(style.face);
    setDrawnOnTop(style.onTop);
    setOutline(ringFor(style), style.edgeWidth);
    if (style.shadow) {
        float drop = std::max(2.0f, std::round(style.size * 0.08f));
        setShadow(style.edge, eng::Vec2(0, -drop), kShadowOpacity);
    }
    setString(text);
    return true;
}

void GameLabel::setString(const std::string& text) {
    Fit f = fit(text, style_);
    if (!f.fits) {
        eng::logWarning("GameLabel: \"%s\" does not fit in %g units even at size %g", text.c_str(),
                        double(f.room), double(f.size));
    }
    // Without a fixed box the height is left at 0, and the width is the one fit() chose.
    eng::Size box = style_.box.width > 0 ? style_.box : eng::Size(f.wrapWidth, 0);
    setLayout(text, f.size, box, f.phrasesOnly);
}

// Works on the node's current box, so call it after the node is added and placed. A node without a
// parent is left alone.
void GameLabel::keepInGameArea(eng::Node* node, float inset) {
    eng::Node* parent = node ? node->getParent() : nullptr;
    if (!parent) {
        return;
    }
    // On an 800-unit screen with a 640-unit game area and inset 8, the limits are 88 and 712.
    float left = (GlobalData::screenWidth() - GlobalData::gameWidth()) / 2 + inset;
    float right = left + GlobalData::gameWidth() - 2 * inset;
    if (auto* label = dynamic_cast<eng::LabelTTF*>(node)) {
        // The outline is drawn outside the content box.
        left += label->getOutlineWidth();
        right -= label->getOutlineWidth();
    }
    eng::Rect box = parent->nodeToWorldTransform().applyToRect(node->boundingBox());
    float shift = 0;
    // Tested first, because moving one edge of a too wide node inside would push the other further
    // out.
    if (box.size.width >= right - left) {
        shift = (left + right) / 2 - box.midX();
    } else if (box.minX() < left) {
        shift = left - box.minX();
    } else if (box.maxX() > right) {
        shift = right - box.maxX();
    }
    if (shift == 0) {
        return;
    }
    // Back into the parent's space: the same world shift, at the parent's scale.
    eng::AffineTransform toParent = parent->worldToNodeTransform();
    // Subtracting two converted points cancels the parent's own position and leaves the bare
    // displacement: under a parent scaled by 2, a shift of 10 becomes 5.
    eng::Vec2 a = toParent.apply(eng::Vec2(box.midX(), box.midY()));
    eng::Vec2 b = toParent.apply(eng::Vec2(box.midX() + shift, box.midY()));
    node->setPosition(node->getPosition() + (b - a));
}
