// An RGBA picture in memory (straight alpha, rows top to bottom) and its PNG/JPEG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ag {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    uint8_t* at(int x, int y) {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
    // Copies src into this picture with its top-left corner at (x, y), no blending.
    void blit(const Image& src, int x, int y);
};

// PNG without time or text chunks, so equal pictures give equal bytes.
bool encodePng(const Image& image, std::string& out);
// Baseline JPEG (alpha dropped over white), quality 0..100.
bool encodeJpeg(const Image& image, int quality, std::string& out);
bool decodePng(const std::string& bytes, Image& out);
bool decodeJpeg(const std::string& bytes, Image& out);
// Decodes by content (PNG signature or JPEG marker).
bool decodeImage(const std::string& bytes, Image& out);

} // namespace ag
