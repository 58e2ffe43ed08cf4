#pragma once

#include <string>

namespace eng {
class LabelBMFont;
class Node;
} // namespace eng

// The lettering of the shops' goods and of the ability roulette: bold round letters with a soft plum
// outline, the look of the HUD's coin counter, readable over sky, clouds and boards alike. Every
// price tag and roulette text is made here, so that one label style reaches all of them at once.
namespace ItemLabels {

// A price tag of a good: "Price %d" (coins of the run).
eng::LabelBMFont* price(int coins);
// A bare number, `height` units high (the roulette's crystal price).
eng::LabelBMFont* number(int value, float height);
// A bold white text with a plum outline, centred and wrapped to `width` (an item's description),
// shrunk when a line cannot be wrapped to it. Its content size is the text's; the anchor its centre.
eng::Node* caption(const std::string& text, float fontSize, float width);

} // namespace ItemLabels
