#pragma once

#include "engine/LabelTTF.h"
#include "engine/TextAlignment.h"
#include "engine/Types.h"

#include <string>

// How a label of the game looks and how much room it may take. Sizes in design units.
struct LabelStyle {
    float size = 30;
    eng::Color3B face{255, 255, 255};
    // The ring around the letters (0 wide: none) and the drop shadow below them.
    eng::Color3B edge{0x4a, 0x3b, 0x5c};
    float edgeWidth = 3;
    bool shadow = true;
    // Room on one line: 0 for the game area's width less its margins.
    float maxWidth = 0;
    // Lines the text may wrap into at maxWidth before it is made smaller.
    int maxLines = 1;
    // A fixed box (pop-up texts): the text wraps at its width, is centred in it, and is made
    // smaller until it fits inside; 0 x 0 for none.
    eng::Size box;
    // The smallest size the text may be made (0: half the size, at least kSmallest).
    float minSize = 0;
    eng::TextHAlignment align = eng::TextHAlignment::Center;
    // Drawn in front of every actor of a world layer that gathers on-top nodes (the rogue world):
    // a tag on a good stays readable over the clouds the depth sort puts in front of the good.
    bool onTop = false;
};

// The game's one label style: bold round letters with a plum outline and a soft shadow, as the
// title's lettering is drawn, so that a text reads on every background of the game (sky, trees,
// hills, volcano, the boss worlds, white clouds, the boards and buttons). Every label, price tag,
// banner and button caption is made here.
//
// The fit rule: a text never runs out of its room and is never cut. It stays on one line at its
// size when that fits; else it wraps (at spaces, between Japanese phrases where it can, else
// between Japanese characters by the usual rules, never inside a Latin word) into up to `maxLines`
// lines; else it is made smaller, 10% at a time, down to its smallest size. Japanese outside a
// pop-up's box is first made smaller with lines that end between phrases only (バネに / 跳ねない;
// a katakana name stays on one line): it is broken inside a word only when even that does not fit.
// keepInGameArea() then moves a placed label sideways into the 640-unit game area.
class GameLabel : public eng::LabelTTF {
public:
    static constexpr const char* kFont = "DejaVu Sans Bold";
    static constexpr float kSmallest = 16;
    static constexpr float kAreaInset = 8;
    // The art's outline colour, and the faces used on it.
    static constexpr eng::Color3B kLine{0x4a, 0x3b, 0x5c};
    static constexpr eng::Color3B kWhite{255, 255, 255};
    static constexpr eng::Color3B kSun{0xff, 0xd8, 0x4d};

    // Styles by use.
    // A button caption: white letters with the outline, on the button's picture.
    static LabelStyle caption(float size);
    // A banner, sign or notice over play: coloured letters, outline and shadow.
    static LabelStyle banner(float size, eng::Color3B face);
    // A price tag: sun-yellow letters, as the coin counter's digits; in front of the world.
    static LabelStyle price(float size);
    // A name or short description over play: white letters with the outline, up to two lines, in
    // front of the world.
    static LabelStyle tag(float size, float maxWidth);
    // Text on a light board or pop-up: dark letters, no outline.
    static LabelStyle board(float size, eng::Color3B face);

    // The contrast ratio of two colours (1 to 21, the WCAG measure: (L1 + 0.05) / (L2 + 0.05) of
    // their relative luminances).
    static float contrast(eng::Color3B a, eng::Color3B b);
    // The ring a face gets: the style's (plum) unless that contrasts with the face less than
    // kRingContrast and white does better (a crimson face gets a white ring). The letters then
    // stand out from any pixel behind them by at least the square root of that contrast.
    static eng::Color3B ringFor(const LabelStyle& style);
    static constexpr float kRingContrast = 3;

    static GameLabel* create(const std::string& text, const LabelStyle& style);
    using eng::LabelTTF::init;
    bool init(const std::string& text, const LabelStyle& style);

    // A new text, fitted by the same rule.
    void setString(const std::string& text) override;
    const LabelStyle& getStyle() const { return style_; }

    // What the fit rule makes of a text: the size, the width it wraps at (0: one line), and
    // whether it fits at all (false: even at the smallest size it is wider or taller than its
    // room; it is shown whole at that size, never cut).
    struct Fit {
        float size = 0;
        float wrapWidth = 0;
        int lines = 0;
        float widest = 0;
        float height = 0;
        bool fits = false;
        // The room it had on a line.
        float room = 0;
        // The lines end between phrases only (engine/LineBreak.h).
        bool phrasesOnly = false;
    };
    static Fit fit(const std::string& text, const LabelStyle& style);

    // Moves `node` sideways (in its parent's space) so that its box, as drawn on the screen, lies
    // inside the game area less `inset` on each side. A node wider than that is centred on it.
    static void keepInGameArea(eng::Node* node, float inset = kAreaInset);

private:
    void apply();

    LabelStyle style_;
};
