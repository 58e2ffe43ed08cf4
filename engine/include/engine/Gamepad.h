#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// The buttons of a game pad by where they sit, whatever the pad prints on them: South is the
// bottom face button (A on one maker's pads, a cross on another's), East the right one.
// The left stick also drives Up, Down, Left and Right, as the d-pad does.
enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    Up,
    Down,
    Left,
    Right,
};
constexpr int kPadButtonCount = int(PadButton::Right) + 1;

// One thing a pad did. `pad` is a small number of our own (0, 1, ...) that a pad keeps while it is
// plugged in; the lowest free number goes to the next pad plugged in.
struct PadEvent {
    enum class Kind { Connected, Disconnected, Pressed, Released };
    Kind kind = Kind::Pressed;
    int pad = 0;
    PadButton button = PadButton::South;
};

// What the game does with pads.
class PadListener {
public:
    virtual ~PadListener() = default;
    virtual void onPadEvent(const PadEvent& event) = 0;
};

// Delivers pad events to the one listener, and keeps which pads are plugged in and which of their
// buttons are down. A backend (SDL's game controllers in the window), a test or the bot feeds it.
// Events that say nothing new are dropped: a press of a button already down, a release of one that
// is up, a button of a pad that is not plugged in, a pad plugged in twice.
class PadDispatcher {
public:
    static constexpr int kMaxPads = 16;

    // Not owned; null to stop.
    void setListener(PadListener* listener) { listener_ = listener; }
    PadListener* getListener() const { return listener_; }

    void feed(const PadEvent& event);
    // Releases every button down (the window lost focus): a Released event for each.
    void releaseAll();
    // Forgets every pad without telling anyone (tests start from here).
    void reset();

    bool isConnected(int pad) const;
    bool isDown(int pad, PadButton button) const;
    // The pads plugged in, lowest number first.
    std::vector<int> connectedPads() const;
    // The lowest number no plugged-in pad has; -1 when all kMaxPads are taken.
    int freeNumber() const;

private:
    struct Pad {
        bool connected = false;
        std::array<bool, kPadButtonCount> down{};
    };
    std::array<Pad, kMaxPads> pads_{};
    PadListener* listener_ = nullptr;
};

} // namespace eng
