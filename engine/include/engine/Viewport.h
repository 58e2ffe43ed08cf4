#pragma once

#include "engine/Types.h"

namespace eng {

// Where the design screen lands in a frame of pixels: scaled to fit whole, centred, with bars on
// the two sides left over (letterbox in a tall frame, pillarbox in a wide one). The picture's edges
// fall on whole pixels. Pixel rows run from the top; design units run upward.
struct Viewport {
    // The picture's rectangle in the frame, pixels.
    int x = 0, y = 0, width = 0, height = 0;
    // Pixels per design unit across and down (equal but for rounding the picture to whole pixels).
    float scaleX = 1, scaleY = 1;
    float designHeight = 0;

    static Viewport fit(Size design, Size frame);

    // A design point (Y up) as a frame pixel position (Y down), and back.
    Vec2 toPixels(Vec2 design) const {
        return {float(x) + design.x * scaleX, float(y) + (designHeight - design.y) * scaleY};
    }
    Vec2 toDesign(Vec2 pixel) const {
        return {(pixel.x - float(x)) / scaleX, designHeight - (pixel.y - float(y)) / scaleY};
    }
    bool operator==(const Viewport&) const = default;
};

} // namespace eng
