/*
 * Draws the scene into a surface in memory through SDL's software renderer, then lets the caller
 * read single pixels or save a PNG. The surface, the SDL renderer and the SdlRenderer are built on
 * one another in that order; when one fails, drawing goes to a NullRenderer.
 */
#include "engine/OffscreenCanvas.h"

#include "backend/sdl/SdlRenderer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace eng {

OffscreenCanvas::OffscreenCanvas(int width, int height) : width_(width), height_(height) {
    // The format SDL's software blitters are fastest at.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        logError("OffscreenCanvas: cannot make a %d x %d surface: %s", width, height, SDL_GetError());
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        logError("OffscreenCanvas: no software renderer: %s", SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_);
}

OffscreenCanvas::~OffscreenCanvas() {
    // Taken down in reverse order: SdlRenderer destroys textures that belong to sdl_, and sdl_
    // draws into surface_.
    renderer_.reset();
    if (sdl_) {
        SDL_DestroyRenderer(sdl_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

Renderer& OffscreenCanvas::renderer() {
    static NullRenderer nothing;
    return renderer_ ? static_cast<Renderer&>(*renderer_) : nothing;
}

void OffscreenCanvas::drawScene() {
    Director::getInstance()->drawScene(renderer());
}

Color4B OffscreenCanvas::pixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {0, 0, 0, 0};
    }
    // y counts from the bottom while surface rows run from the top: with height 100, y 0 is row
    // 99.
    int row = height_ - 1 - y;
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + row * surface_->pitch + x * 4;
    uint32_t argb = 0;
    // The pixel is read as one native 32-bit word, so the shifts hold on either byte order.
    std::memcpy(&argb, p, 4);
    return {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}

bool OffscreenCanvas::savePng(const std::string& path) const {
    if (!surface_) {
        return false;
    }
    size_t slash = path.find_last_of('/');
    // A file directly under the root, such as "/a.png", has no directory to create.
    if (slash != std::string::npos && slash > 0) {
        FileUtils::createDirectories(path.substr(0, slash));
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        logError("OffscreenCanvas: cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace eng
