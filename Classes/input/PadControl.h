#pragma once

#include "input/PadFocus.h"

#include "engine/Gamepad.h"
#include "engine/Ref.h"
#include "engine/Types.h"

#include <array>
#include <string>

namespace eng {
class Node;
}

// What the game does with game pads. Every press becomes a touch through the engine's touch
// dispatcher, as a finger's would, so play cannot tell a pad from a finger and a recorded run holds
// the touches. On the running screen (its buttons as the driver finds them):
// - a play field (rogue and stage play): South is the player's tap (held while it is held); where
//   the halves of the field do different things (a stage played by "BOTH"), Left and Right touch the
//   left and the right half, and South the half where a touch jumps;
// - versus: each pad plugged in is the next free player (1 to 4), and its South presses that
//   player's pad (joining the match at 3 and 4 while it waits);
// - menus and pop-ups: the d-pad (or the left stick) moves a focus ring over the buttons and South
//   presses the one in focus;
// - everywhere: East, Back or Start presses the screen's way back (cancel, return, the list).
// A pad unplugged in play pauses the game behind its pause question (Quit or Continue, as when the
// window loses its focus), with a notice naming the pad; the player it stood for keeps their place,
// and the next pad plugged in takes it.
class PadControl : public eng::PadListener {
public:
    // Pads touch with ids from here (110 + the pad number), clear of the mouse, fingers and keys.
    static constexpr int kTouchIdBase = 110;
    static constexpr int kPlayers = 4;
    // The buttons that lead back, in the order they are looked for.
    static constexpr const char* kBackButtons[] = {"cancel_btn_callback", "return_btn_callback",
                                                   "retry_callback", "playBtnCallback"};

    static PadControl* sharePadControl();
    // Listens to the director's pads and draws over every screen (the director's notification node).
    void install();
    // Forgets every pad and player (tests).
    void reset();

    void onPadEvent(const eng::PadEvent& event) override;

    // The versus player a pad stands for (1-4), or 0.
    int playerOf(int pad) const;
    // The button the focus ring is on, on the running screen, when a pad is plugged in; false when
    // none is (no pad, a play screen, or a screen without buttons).
    bool focused(Button& out);
    // The notice of a pad that left in play is up (until play goes on or a pad is plugged in).
    bool isHolding() const { return holding_; }

private:
    PadControl() = default;
    struct Held {
        bool down = false;
        int id = 0;
        eng::Vec2 at;
    };
    void connected(int pad);
    void disconnected(int pad);
    void pressed(int pad, eng::PadButton button);
    void released(int pad, eng::PadButton button);
    void touchDown(int pad, eng::Vec2 at);
    void touchUp(int pad);
    void pressBack(int pad);
    // A one-frame touch (down and up) of that pad at a place.
    void tapAt(int pad, eng::Vec2 at);
    void showNotice(int pad);
    void hideNotice();

    eng::RefPtr<eng::Node> overlay_;
    eng::RefPtr<eng::Node> notice_;
    PadFocus focus_;
    // Player (index 0-3) -> pad standing for it, -1 none; a player whose pad left keeps `waiting`.
    std::array<int, kPlayers> players_{-1, -1, -1, -1};
    std::array<bool, kPlayers> waiting_{};
    std::array<Held, eng::PadDispatcher::kMaxPads> held_{};
    bool holding_ = false;
};
