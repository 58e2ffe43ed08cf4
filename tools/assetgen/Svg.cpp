/*
 * Turns SVG text with named colours into straight RGBA pixels. A palette text is parsed into a
 * map, the map is substituted into the SVG source as plain text, and librsvg draws the result on a
 * cairo surface whose pixels are copied out. Substitution has to come before drawing, because
 * "@name" is not a colour the renderer knows. Each function returns false on failure, with a
 * message in error that begins with the file name.
 */
#include "Svg.h"

#include "Common.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cctype>
#include <cmath>
#include <sstream>

namespace ag {

// Entries are merged into out, which is not cleared: a repeated name takes the later colour, and
// entries read before a bad line stay there when false is returned.
bool parsePalette(const std::string& text, const std::string& file, Palette& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') {
            continue;
        }
        auto words = splitWords(t);
        bool hexOk = words.size() >= 2 && words[1].size() == 7 && words[1][0] == '#';
        // hexOk also guards the indexing: characters 1 to 6 are read only once the word is known
        // to be 7 long.
        for (size_t i = 1; hexOk && i < 7; ++i) {
            hexOk = std::isxdigit(static_cast<unsigned char>(words[1][i])) != 0;
        }
        if (!hexOk) {
            error = file + ":" + std::to_string(lineNo) + ": expected 'name #rrggbb'";
            return false;
        }
        out[words[0]] = words[1];
    }
    return true;
}

// Works in one pass, so an inserted colour is not scanned again. A name is the longest run of
// letters, digits and underscores, so "@sky2" never falls back to "sky". On failure out holds the
// text up to the unknown name.
bool applyPalette(const std::string& svg, const Palette& palette, const std::string& file, std::string& out,
                  std::string& error) {
    out.clear();
    out.reserve(svg.size());
    int line = 1;
    for (size_t i = 0; i < svg.size(); ++i) {
        char c = svg[i];
        if (c == '\n') {
            ++line;
        }
        if (c != '@') {
            out += c;
            continue;
        }
        size_t j = i + 1;
        while (j < svg.size() && (std::isalnum(static_cast<unsigned char>(svg[j])) || svg[j] == '_')) {
            ++j;
        }
        std::string name = svg.substr(i + 1, j - i - 1);
        auto it = palette.find(name);
        if (it == palette.end()) {
            error = file + ":" + std::to_string(line) + ": colour '@" + name + "' is not in the palette";
            return false;
        }
        out += it->second;
        // The loop adds 1 again: for "@sky;" at index 10, j is 14 and i becomes 13, so ';' is read
        // next.
        i = j - 1;
    }
    return true;
}

bool renderSvg(const std::string& svg, const std::string& file, Image& out, std::string& error) {
    GError* gerr = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerr);
    if (!handle) {
        error = file + ": " + (gerr ? gerr->message : "not an SVG document");
        if (gerr) {
            g_error_free(gerr);
        }
        return false;
    }
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1) {
        error = file + ": the root needs width and height in pixels";
        g_object_unref(handle);
        return false;
    }
    int iw = static_cast<int>(std::lround(w));
    int ih = static_cast<int>(std::lround(h));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(iw), static_cast<double>(ih)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerr);
    if (!ok) {
        error = file + ": " + (gerr ? gerr->message : "cannot be drawn");
        if (gerr) {
            g_error_free(gerr);
        }
    }
    // Success and failure share the releases from here on. Pending drawing must be flushed before
    // the pixels are read directly.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (ok) {
        out = Image(iw, ih);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < ih; ++y) {
            // Rows may be padded, so they are found by stride. Each pixel is one native-endian
            // word with alpha in the top byte, so the shifts hold on any byte order.
            const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            uint8_t* dst = out.at(0, y);
            for (int x = 0; x < iw; ++x) {
                uint32_t p = src[x];
                unsigned a = p >> 24;
                unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
                // With a = 128, a stored 64 becomes (64 * 255 + 64) / 128 = 128; the added a / 2
                // rounds to nearest. Alpha 0 must be skipped, as it would divide by zero.
                if (a > 0 && a < 255) {
                    // cairo keeps premultiplied colour; files keep straight colour.
                    r = (r * 255 + a / 2) / a;
                    g = (g * 255 + a / 2) / a;
                    b = (b * 255 + a / 2) / a;
                }
                dst[x * 4] = static_cast<uint8_t>(r > 255 ? 255 : r);
                dst[x * 4 + 1] = static_cast<uint8_t>(g > 255 ? 255 : g);
                dst[x * 4 + 2] = static_cast<uint8_t>(b > 255 ? 255 : b);
                dst[x * 4 + 3] = static_cast<uint8_t>(a);
            }
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

} // namespace ag
