#pragma once

#include "engine/LabelTTF.h"
#include "engine/Renderer.h"

namespace eng {

// The frame-statistics corner (Director::setDisplayStats): time per frame and live nodes, drawn
// over the scene at the bottom-left. The text is remade twice a second, not every frame.
class StatsOverlay {
public:
    StatsOverlay();
    // Real seconds the last frame took (steps and drawing).
    void frameTook(double seconds);
    void draw(Renderer& renderer);

private:
    RefPtr<LabelTTF> label_;
    double sum_ = 0;
    int frames_ = 0;
};

} // namespace eng
