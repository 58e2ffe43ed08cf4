/*
 * Turns SDL game controller events into pad events for a PadDispatcher. After open, handle
 * receives SDL's events: a plugged-in device becomes an entry in pads_ with a number from the
 * dispatcher, and later events find that entry by SDL's instance id. Buttons are translated
 * through a table, while the left stick is turned into presses and releases of the d-pad buttons.
 * Events from pads without an entry are taken but feed nothing.
 */
#include "backend/sdl/SdlGamepads.h"

#include "engine/Log.h"

#include <algorithm>
#include <sys/stat.h>

namespace eng {

namespace {

// Half way, with a margin on the way back so that a stick resting near the line does not chatter.
constexpr int kStickPress = 16384;
// A stick at 15000 therefore keeps a push that is already held but does not start one.
constexpr int kStickRelease = 12000;

} // namespace

// When the result is false, `out` is left untouched, so the caller must test the result before
// using the button.
bool SdlGamepads::buttonFor(Uint8 sdlButton, PadButton& out) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
        out = PadButton::South;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = PadButton::East;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = PadButton::West;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = PadButton::North;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = PadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        out = PadButton::Guide;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = PadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        out = PadButton::LeftStick;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        out = PadButton::RightStick;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = PadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = PadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = PadButton::Up;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = PadButton::Down;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = PadButton::Left;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = PadButton::Right;
        return true;
    default:
        return false;
    }
}

// Calling it again while open returns true at once and does not read the mapping file. A bad
// mapping file is only logged, and the pads SDL already knows still work.
bool SdlGamepads::open(const std::string& mappingFile) {
    if (open_) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logWarning("SdlGamepads: no game controllers: %s", SDL_GetError());
        return false;
    }
    open_ = true;
    struct stat st {};
    // The file is optional: an absent one is passed over without a warning.
    if (!mappingFile.empty() && ::stat(mappingFile.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        int added = SDL_GameControllerAddMappingsFromFile(mappingFile.c_str());
        if (added < 0) {
            logWarning("SdlGamepads: %s: not a controller mapping file: %s", mappingFile.c_str(),
                       SDL_GetError());
        } else {
            log("SdlGamepads: %d controller mappings from %s", added, mappingFile.c_str());
        }
    }
    // Pads already plugged in come as plug-in events at the first look at the event queue.
    return true;
}

// May be called repeatedly, and the destructor calls it too. Controllers are closed before their
// subsystem quits; no Disconnected events are fed, since there is no dispatcher at hand.
void SdlGamepads::close() {
    for (Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    pads_.clear();
    if (open_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        open_ = false;
    }
}

// The pointer goes into pads_, so adding or erasing a pad invalidates it.
SdlGamepads::Pad* SdlGamepads::find(SDL_JoystickID instance) {
    auto it =
        std::find_if(pads_.begin(), pads_.end(), [instance](const Pad& p) { return p.instance == instance; });
    return it == pads_.end() ? nullptr : &*it;
}

// Takes a device index, which only the plugged-in event carries; the other events carry the
// instance id, so that is what gets stored for find.
void SdlGamepads::plugIn(int deviceIndex, PadDispatcher& out) {
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || find(instance)) {
        return; // the same pad announced twice (at start, SDL may)
    }
    // Asked for before the device is opened, so a pad beyond the limit is not opened at all.
    int number = out.freeNumber();
    if (number < 0) {
        logWarning("SdlGamepads: more than %d pads; this one is left alone", PadDispatcher::kMaxPads);
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        logWarning("SdlGamepads: cannot open pad %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    log("SdlGamepads: pad %d plugged in (%s)", number + 1, name ? name : "no name");
    Pad pad;
    pad.controller = controller;
    pad.instance = instance;
    pad.number = number;
    pads_.push_back(pad);
    // Fed last, once the pad is in pads_. Connecting involves no button; South merely fills the
    // field.
    out.feed({PadEvent::Kind::Connected, number, PadButton::South});
}

void SdlGamepads::unplug(SDL_JoystickID instance, PadDispatcher& out) {
    Pad* pad = find(instance);
    if (!pad) {
        return;
    }
    // Copied first, because the erase below leaves `pad` no longer pointing at this entry.
    int number = pad->number;
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
    log("SdlGamepads: pad %d unplugged", number + 1);
    out.feed({PadEvent::Kind::Disconnected, number, PadButton::South});
}

void SdlGamepads::stickMoved(Pad& pad, Uint8 axis, Sint16 value, PadDispatcher& out) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) {
        return;
    }
    // Up and left are the negative ends of SDL's axes.
    const bool vertical = axis == SDL_CONTROLLER_AXIS_LEFTY;
    // Slots 0 and 1 are up and down, 2 and 3 left and right, in the order of Pad::stick.
    const int negative = vertical ? 0 : 2;
    const PadButton buttons[4] = {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right};
    for (int side = 0; side < 2; ++side) {
        const int slot = negative + side;
        // How far the stick is pushed towards this side: a vertical value of -20000 is 20000
        // towards Up and -20000 towards Down. Widening to int first lets -32768 be negated.
        const int along = side == 0 ? -int(value) : int(value);
        bool& held = pad.stick[slot];
        if (!held && along >= kStickPress) {
            held = true;
            out.feed({PadEvent::Kind::Pressed, pad.number, buttons[slot]});
        } else if (held && along < kStickRelease) {
            // Each side has its own state, so a jump from one end to the other in a single event
            // feeds both the press and the release.
            held = false;
            out.feed({PadEvent::Kind::Released, pad.number, buttons[slot]});
        }
    }
}

// True means the event belongs to the game controller layer, even if nothing was fed for it.
bool SdlGamepads::handle(const SDL_Event& event, PadDispatcher& out) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Queued events may still arrive after close; a device must not be opened then.
        if (open_) {
            plugIn(event.cdevice.which, out);
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        unplug(event.cdevice.which, out);
        return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = find(event.cbutton.which);
        PadButton button;
        if (pad && buttonFor(event.cbutton.button, button)) {
            bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            out.feed({down ? PadEvent::Kind::Pressed : PadEvent::Kind::Released, pad->number, button});
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = find(event.caxis.which)) {
            stickMoved(*pad, event.caxis.axis, event.caxis.value, out);
        }
        return true;
    default:
        return false;
    }
}

} // namespace eng
