/*
 * Fits a design size into a frame, keeping its proportions and centring it with bars on the spare
 * sides. A 100 by 100 design in a 300 by 200 frame gets scale 2: a 200 by 200 viewport at x 50, y
 * 0.
 */
#include "engine/Viewport.h"

#include <algorithm>
#include <cmath>

namespace eng {

Viewport Viewport::fit(Size design, Size frame) {
    Viewport v;
    v.designHeight = design.height;
    // Without a usable size the design size is passed through, which avoids dividing by zero and
    // clamping to an empty range.
    if (design.width <= 0 || design.height <= 0 || frame.width < 1 || frame.height < 1) {
        v.width = int(design.width);
        v.height = int(design.height);
        return v;
    }
    float scale = std::min(frame.width / design.width, frame.height / design.height);
    int frameW = int(frame.width), frameH = int(frame.height);
    v.width = std::clamp(int(std::lround(design.width * scale)), 1, frameW);
    v.height = std::clamp(int(std::lround(design.height * scale)), 1, frameH);
    v.x = (frameW - v.width) / 2;
    v.y = (frameH - v.height) / 2;
    // Taken from the rounded size, so the two axes may differ slightly but the design fills the
    // viewport's whole pixels.
    v.scaleX = float(v.width) / design.width;
    v.scaleY = float(v.height) / design.height;
    return v;
}

} // namespace eng
