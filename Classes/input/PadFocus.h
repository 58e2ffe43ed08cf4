#pragma once

#include "driver/Buttons.h"

#include <string>
#include <vector>

// Which button of a menu a pad's d-pad points at. The buttons are those the driver finds on the
// running screen (Buttons); only the ones a press would reach now, with their centre on the visible
// screen, can take the focus. The focus is held by name, tag and layer, so it stays on its button
// while the screen moves it and falls back to the default when the button goes away.
class PadFocus {
public:
    enum class Direction { Up, Down, Left, Right };

    // The buttons of `all` the focus can stand on: pressable, on screen, and not a play field or a
    // versus pad (those are played, not chosen).
    static std::vector<Button> focusable(const std::vector<Button>& all, float screenWidth,
                                         float screenHeight);
    // The button a screen starts with: the one nearest the middle of the screen.
    static const Button* byDefault(const std::vector<Button>& buttons, float screenWidth, float screenHeight);
    // The nearest button from `from` in a direction: its centre must lie that way; a button straight
    // along the way beats a nearer one off to the side. Null when there is none that way.
    static const Button* next(const std::vector<Button>& buttons, const Button& from, Direction direction);

    // The focused button among `buttons` (after falling back to the default when it is not there);
    // null when the screen has none.
    const Button* current(const std::vector<Button>& buttons, float screenWidth, float screenHeight);
    // Moves the focus; false when nothing lies that way (it stays).
    bool move(const std::vector<Button>& buttons, Direction direction, float screenWidth, float screenHeight);
    void clear() { has_ = false; }

private:
    void hold(const Button& button);
    bool has_ = false;
    std::string name_, layer_;
    int tag_ = -1;
};
