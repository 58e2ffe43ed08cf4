#pragma once

#include "engine/Layer.h"

// The base of the vertical play screens: an opaque white layer with a per-frame step.
class BasicScene : public eng::LayerColor {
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
};
