#pragma once

#include <functional>
#include <string>

namespace eng {
class Layer;
}

// A play screen that stops and waits for the player when the game leaves the foreground (the
// window loses its focus) or the player asks for a pause (Escape): it shows its own pause pop-up,
// and play goes on only after a tap on it. The pop-up's taps are ordinary touches, so a recorded
// run holds them and replays the same.
class PlayPause {
public:
    virtual ~PlayPause() = default;

    // Shows the screen's pause pop-up when play is under way and no pop-up holds play already (a
    // pop-up already open waits for a tap too). True when it showed one.
    virtual bool showPausePopup() = 0;

    // The play screen of the running scene, or null on other screens.
    static PlayPause* running();

    // The pause pop-ups: the return question of rogue and versus play (back to the title), and stage
    // play's (back to the stage map). Both ask Quit or Continue.
    static constexpr const char* kReturnQuestion = "info_return_confirm";
    static constexpr const char* kStageReturnQuestion = "info_stage_return_confirm";
    static bool isPauseQuestion(const std::string& id);

protected:
    // The pause pop-up the play screens share: a return question (Quit and Continue) over `screen`,
    // whose tree stays paused until it is answered. Quit calls `quit` (leave as the screen's return
    // button does); Continue plays on. Not counted among the question's showings. False when a
    // pop-up is open already or the question is missing.
    static bool askToQuitOrContinue(eng::Layer* screen, std::function<void()> quit,
                                    const char* question = kReturnQuestion);
};
