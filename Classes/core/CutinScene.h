#pragma once

#include "engine/Layer.h"

// The transit screen between any two screens: a random splash picture for two seconds, then the
// screen named by GlobalData's next-scene code. Nothing of the next screen is built before the
// wait ends.
class CutinScene : public eng::Layer {
public:
    static constexpr float kWaitSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.5f;

    // A new scene holding a new transit layer.
    static eng::Scene* scene();
    static CutinScene* create();
    bool init() override;

    void setViews();
    // Builds the next screen and fades over to it; a code without a screen leaves the splash up.
    void setViews_callback();

    // How every screen leaves itself: store `code` as the next scene and fade into a new transit
    // scene (sweeping from the bottom-left corner).
    static void changeScene(int code);
    // The splash picture (1..6) for a draw r in [0, 1).
    static int splashNumberFor(float r);
};
