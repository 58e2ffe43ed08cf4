#pragma once

#include "core/PlayPause.h"
#include "engine/Layer.h"

// The base of the vertical play screens: an opaque white layer with a per-frame step. Every play
// screen built on it pauses for the player when the game leaves the foreground (PlayPause): it
// names when play is under way and how it is left, and the return question does the rest.
class BasicScene : public eng::LayerColor, public PlayPause {
public:
    static BasicScene* create();
    bool init() override;
    using eng::LayerColor::init;

    // One frame of play; the play screens override it.
    virtual void tick(float dt);
    // Called by the application when the game leaves the foreground and again when it comes
    // back, on the play layer tagged 100 of the running scene; a screen that counts played time
    // toggles its accounting here.
    virtual void pause();

    // The return question over the play while it is under way (isPlayUnderWay); Quit leaves by
    // leavePlay(). A screen with a pause pop-up of its own overrides this.
    bool showPausePopup() override;

protected:
    // Whether play is at a point where time runs against the player (not before the start, not
    // when over); nothing by default.
    virtual bool isPlayUnderWay() const { return false; }
    // Leaves play as the screen's return button does.
    virtual void leavePlay() {}
    // The question the pause pop-up asks.
    virtual const char* pauseQuestion() const { return kReturnQuestion; }
};
