#pragma once

#include <string>

namespace eng {
class Node;
}

// The one look of the game's head-up display texts that are not counters in a box: a word in the
// HUD's bitmap font over a soft plum shadow. Made here and nowhere else, so that a change of the
// game's label style is one change.
class HudLabel {
public:
    // A label of `text` at `scale` of the font's size; anchor and place it as any node.
    static eng::Node* create(const std::string& text, float scale);
    // Changes the text of a label made by create (both its face and its shadow).
    static void setText(eng::Node* label, const std::string& text);
};
