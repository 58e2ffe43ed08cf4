/*
 * Turns picture files into RGBA pixel buffers and shares them by path. A request to the cache is
 * resolved to a localized name and looked up; on a miss the file is decoded through SDL_image, and
 * a checkerboard takes its place if that fails, so the caller gets a texture to draw either way.
 * Two static function pointers tie textures to a backend: one is told of a texture once its pixels
 * are set, the other releases the backend handle on destruction.
 */
#include "engine/Texture.h"

#include "engine/Assets.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

void (*Texture::destroyBackendHandle)(void* handle) = nullptr;
void (*Texture::announce)(const Texture* texture) = nullptr;

Texture* Texture::createWithPixels(int width, int height, std::vector<uint8_t> pixels,
                                   const std::string& path) {
    return createRef<Texture>(width, height, std::move(pixels), path);
}

bool Texture::init(int width, int height, std::vector<uint8_t> pixels, const std::string& path) {
    // Four bytes per pixel: a 2 by 3 picture must bring exactly 24 bytes. The casts come before
    // the multiplication so that large sizes do not overflow int.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4) {
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    path_ = path;
    // Comes last, so the listener sees a texture whose size, pixels and path are already filled
    // in.
    if (announce) {
        announce(this);
    }
    return true;
}

Texture::~Texture() {
    if (backendHandle && destroyBackendHandle) {
        destroyBackendHandle(backendHandle);
    }
}

namespace {

// Decodes a PNG or JPEG into RGBA bytes, rows from the top.
bool decodeImage(const std::string& fullPath, int& w, int& h, std::vector<uint8_t>& out) {
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        return false;
    }
    // Whatever the file's own format, this gives the bytes in the order R, G, B, A, which the
    // plain copy below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return false;
    }
    w = rgba->w;
    h = rgba->h;
    out.resize(size_t(w) * size_t(h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        // A surface row may be padded, so pitch can exceed w * 4. Copying row by row leaves the
        // padding out and packs the output tightly.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        std::copy(row, row + size_t(w) * 4, out.begin() + std::ptrdiff_t(size_t(y) * size_t(w) * 4));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace

// A loud checkerboard so a missing picture is seen at once.
Texture* Texture::createPlaceholder(const std::string& path) {
    const int n = 32;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Squares of 8 pixels: (0,0) sums to 0 and is bright, (8,0) sums to 1 and is dark,
            // (8,8) sums to 2 and is bright again.
            bool on = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &px[size_t(y * n + x) * 4];
            p[0] = on ? 255 : 40;
            p[1] = 0;
            p[2] = on ? 255 : 40;
            p[3] = 255;
        }
    }
    Texture* t = Texture::createWithPixels(n, n, std::move(px), path);
    t->setPlaceholder(true);
    return t;
}

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture* TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::addImage(const std::string& requested) {
    // Kept by the name it is read from, so that a picture of another language is another texture.
    const std::string path = FileUtils::getInstance()->localizedPictureName(requested);
    if (Texture* t = textureForKey(path)) {
        return t;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    Texture* texture = nullptr;
    if (!full.empty() && decodeImage(full, w, h, pixels)) {
        texture = Texture::createWithPixels(w, h, std::move(pixels), path);
    }
    if (!texture) {
        // The placeholder is cached under the same path, so a missing picture is reported once and
        // not on every request while the entry stays.
        Assets::reportMissing("picture", path);
        texture = Texture::createPlaceholder(path);
    }
    textures_[path] = texture;
    return texture;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the cache holds the only reference. The iterator comes from erase
        // because the erased one is no longer valid.
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

} // namespace eng
