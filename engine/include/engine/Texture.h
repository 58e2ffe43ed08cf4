#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

// A decoded picture. Its pixel size is its size in design units. The pixels stay in memory so
// that any backend (window or off-screen) can upload them; `backendHandle` is the backend's copy.
class Texture : public Ref {
public:
    // Takes ownership of `pixels` (RGBA8888, width*height*4 bytes).
    static Texture* createWithPixels(int width, int height, std::vector<uint8_t> pixels,
                                     const std::string& path);
    bool init(int width, int height, std::vector<uint8_t> pixels, const std::string& path);
    // A loud checkerboard that stands in for a picture that could not be loaded.
    static Texture* createPlaceholder(const std::string& path);
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::string& getPath() const { return path_; }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool p) { placeholder_ = p; }

    // Owned by the backend that made it; released through the destroy hook.
    void* backendHandle = nullptr;
    static void (*destroyBackendHandle)(void* handle);
    // Told of every texture once its pixels are in, so that live backends upload it before it is
    // first drawn.
    static void (*announce)(const Texture* texture);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string path_;
    bool placeholder_ = false;
};

// Pictures by path, loaded once (PNG and JPEG). A picture that cannot be loaded is reported as a
// missing asset and replaced by a visible placeholder.
class TextureCache {
public:
    static TextureCache* getInstance();

    Texture* addImage(const std::string& path);
    Texture* textureForKey(const std::string& path) const;
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return textures_.size(); }

private:
    std::map<std::string, RefPtr<Texture>> textures_;
};

} // namespace eng
