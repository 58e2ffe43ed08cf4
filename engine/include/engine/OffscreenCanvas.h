#pragma once

#include "engine/Renderer.h"
#include "engine/Types.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class SdlRenderer;

// A picture in memory that the scene can be drawn into with SDL's software renderer: screenshots,
// pixel tests and benchmarks. Needs no display (works with SDL_VIDEODRIVER=dummy or no video at all).
class OffscreenCanvas {
public:
    // Pixels; the default is the design screen, 854 x 1138.
    explicit OffscreenCanvas(int width = 854, int height = 1138);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool isValid() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    Renderer& renderer();
    SDL_Renderer* sdlRenderer() const { return sdl_; }

    // Draws the running scene as a window of this size shows it: the whole visible screen, scaled
    // to fit and centred (Director::viewportIn).
    void drawScene();
    // A pixel of the canvas: x from the left, y from the bottom (Y up).
    Color4B pixelAt(int x, int y) const;
    // Writes a PNG; false (and a log line) when it cannot.
    bool savePng(const std::string& path) const;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

} // namespace eng
