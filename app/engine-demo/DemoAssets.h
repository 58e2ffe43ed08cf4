#pragma once

#include "engine/Texture.h"

#include <string>

// The demo's pictures and bitmap font, made at start-up so that it needs no art of its own.
class DemoAssets {
public:
    // Writes the bitmap font (a .fnt and its page) into `dir` and adds `dir` to the search path.
    // Returns false (with a log line) when it cannot.
    static bool writeBitmapFont(const std::string& dir);
    // A round, shaded ball of the given colour.
    static eng::Texture* ball(int diameter, eng::Color3B color);
    // A rounded panel (for nine-slice stretching).
    static eng::Texture* panel(int size, int radius, eng::Color4B fill, eng::Color4B border);
    static eng::Texture* solid(int w, int h, eng::Color4B color);
};
