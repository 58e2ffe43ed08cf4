#pragma once

#include "engine/Gamepad.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace eng {

// SDL's game controller layer, turned into pad events. SDL knows most pads through its own mapping
// database; SDL_GAMECONTROLLERCONFIG and SDL_GAMECONTROLLERCONFIG_FILE add to it as SDL reads them,
// and so does a mapping file in the community's text format when one is given (a pad that no
// mapping knows is not a game controller and is left alone). Each pad plugged in gets the lowest
// free pad number; the left stick pushed past half way presses the d-pad's button that way.
class SdlGamepads {
public:
    ~SdlGamepads() { close(); }

    // Starts SDL's game controller layer (SDL must be initialised). False, with a log line, when it
    // cannot start: the game goes on without pads.
    bool open(const std::string& mappingFile);
    void close();
    bool isOpen() const { return open_; }

    // Takes the game controller events (a pad plugged in or out, a button, a stick) and feeds what
    // they mean to `out`; returns false for every other event.
    bool handle(const SDL_Event& event, PadDispatcher& out);

    // SDL's button as ours; false for buttons the game has no use for (paddles, the touchpad).
    static bool buttonFor(Uint8 sdlButton, PadButton& out);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID instance = -1;
        int number = 0;
        // The stick's pushes as d-pad buttons: up, down, left, right.
        bool stick[4] = {false, false, false, false};
    };
    Pad* find(SDL_JoystickID instance);
    void plugIn(int deviceIndex, PadDispatcher& out);
    void unplug(SDL_JoystickID instance, PadDispatcher& out);
    void stickMoved(Pad& pad, Uint8 axis, Sint16 value, PadDispatcher& out);

    std::vector<Pad> pads_;
    bool open_ = false;
};

} // namespace eng
