/*
 * Draws the pictures found under a directory into one labelled PNG grid for viewing by eye. The
 * directory walk first becomes a sorted list of entries, where a sprite sheet is replaced by one
 * entry per frame. Each entry is then decoded, cropped if it is a frame, converted to a Cairo
 * surface and painted into its own cell over a checker pattern. The grid size follows from the
 * number of entries, so the list must be complete before drawing starts.
 */
#include "ContactSheet.h"

#include "Common.h"
#include "Image.h"

#include <cairo.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace ag {

namespace {

// The caller owns the returned surface and must destroy it. Direct pixel access sits between flush
// and mark_dirty, as Cairo requires.
cairo_surface_t* toSurface(const Image& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            uint32_t a = p[3];
            // Cairo's ARGB32 wants colours already multiplied by alpha: 200 at alpha 128 is stored
            // as 100. Rounding down keeps a colour from exceeding its alpha.
            uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

struct Entry {
    std::string label;
    std::string file;                 // picture file, relative to the directory
    std::string sheet;                // the property list a frame comes from
    int x = 0, y = 0, w = -1, h = -1; // part of the file (w < 0: the whole picture)
};

// The frames of a sprite sheet as separate entries, so every frame is seen at its size.
void addSheetFrames(const std::string& dir, const std::string& rel, const std::string& filter,
                    std::vector<Entry>& out) {
    std::string bytes;
    tinyxml2::XMLDocument doc;
    if (!readFile(dir + "/" + rel, bytes) || doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        return;
    }
    const auto* plist = doc.FirstChildElement("plist");
    const auto* root = plist ? plist->FirstChildElement("dict") : nullptr;
    const tinyxml2::XMLElement* frames = nullptr;
    for (const auto* k = root ? root->FirstChildElement("key") : nullptr; k;
         k = k->NextSiblingElement("key")) {
        if (k->GetText() && std::string(k->GetText()) == "frames") {
            frames = k->NextSiblingElement("dict");
        }
    }
    // The picture is expected beside the property list under the same name; 6 is the length of
    // ".plist".
    std::string png = rel.substr(0, rel.size() - 6) + ".png";
    for (const auto* k = frames ? frames->FirstChildElement("key") : nullptr; k;
         k = k->NextSiblingElement("key")) {
        const auto* d = k->NextSiblingElement("dict");
        const char* name = k->GetText();
        if (!d || !name) {
            continue;
        }
        for (const auto* fk = d->FirstChildElement("key"); fk; fk = fk->NextSiblingElement("key")) {
            const auto* v = fk->NextSiblingElement();
            if (fk->GetText() && std::string(fk->GetText()) == "frame" && v && v->GetText()) {
                Entry e{name, png, rel};
                // "{{2,4},{30,40}}" gives x 2, y 4, w 30, h 40. All four numbers must be read, or
                // the frame is left out. The filter is matched against the frame's name here, not
                // the file's path.
                if (std::sscanf(v->GetText(), "{{%d,%d},{%d,%d}}", &e.x, &e.y, &e.w, &e.h) == 4 &&
                    (filter.empty() || e.label.find(filter) != std::string::npos)) {
                    out.push_back(e);
                }
            }
        }
    }
}

// The result keeps the requested size even where the rectangle runs past the right or bottom edge
// of the source; only pixels that exist there are copied.
Image crop(const Image& src, int x, int y, int w, int h) {
    Image out(w, h);
    for (int row = 0; row < h && y + row < src.height; ++row) {
        for (int col = 0; col < w && x + col < src.width; ++col) {
            std::memcpy(out.at(col, row), src.at(x + col, y + row), 4);
        }
    }
    return out;
}

} // namespace

// Returns 0 once the sheet is written, and 1 when there is nothing to show or the PNG cannot be
// saved. A single unreadable picture does not stop the run; it is marked in its cell.
int contactSheet(const std::string& dir, const std::string& outPng, int cell, int columns,
                 const std::string& filter) {
    std::vector<std::string> all;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) {
            all.push_back(fs::path(it->path()).lexically_relative(dir).generic_string());
        }
    }
    // Directory iteration has no fixed order, so sorting keeps the grid the same from run to run.
    std::sort(all.begin(), all.end());
    std::vector<Entry> files;
    for (const auto& rel : all) {
        if (endsWith(rel, ".plist")) {
            addSheetFrames(dir, rel, filter, files);
        } else if ((endsWith(rel, ".png") || endsWith(rel, ".jpg")) &&
                   !fs::exists(dir + "/" + rel.substr(0, rel.size() - 4) + ".plist") &&
                   (filter.empty() || rel.find(filter) != std::string::npos)) {
            files.push_back({rel, rel, ""});
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "contact-sheet: no pictures under %s\n", dir.c_str());
        return 1;
    }
    const int label = 30, pad = 8;
    const int cw = cell + 2 * pad, ch = cell + label + 2 * pad;
    // No more columns than entries, and at least one, which also protects the divisions below.
    columns = std::max(1, std::min<int>(columns, static_cast<int>(files.size())));
    // Rounds up so that a part-filled last row gets space: 10 entries in 4 columns give (10 + 3) /
    // 4 = 3 rows.
    int rows =
        static_cast<int>((files.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cw, rows * ch);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.9);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (size_t i = 0; i < files.size(); ++i) {
        int cx = static_cast<int>(i % static_cast<size_t>(columns)) * cw;
        int cy = static_cast<int>(i / static_cast<size_t>(columns)) * ch;
        // A checker shows which parts of a picture are transparent.
        for (int y = 0; y < cell; y += 10) {
            for (int x = 0; x < cell; x += 10) {
                double v = ((x + y) / 10) % 2 ? 0.8 : 0.88;
                cairo_set_source_rgb(cr, v, v, v);
                cairo_rectangle(cr, cx + pad + x, cy + pad + y, 10, 10);
                cairo_fill(cr);
            }
        }
        std::string bytes;
        Image img;
        char text[160];
        bool ok = readFile(dir + "/" + files[i].file, bytes) && decodeImage(bytes, img);
        // Entries for whole pictures keep the default w of -1 and are not cropped.
        if (ok && files[i].w >= 0) {
            img = crop(img, files[i].x, files[i].y, files[i].w, files[i].h);
        }
        if (ok) {
            // Shrinks to fit but never enlarges. In a cell of 128, a 512 x 256 picture gets scale
            // 0.25 and is drawn as 128 x 64, moved down 32 pixels to the centre.
            double scale = std::min(1.0, static_cast<double>(cell) / std::max(img.width, img.height));
            cairo_surface_t* pic = toSurface(img);
            cairo_save(cr);
            // Translating before scaling keeps the offset in sheet pixels. The restore below
            // undoes both, so the next cell starts from plain coordinates.
            cairo_translate(cr, cx + pad + (cell - img.width * scale) / 2,
                            cy + pad + (cell - img.height * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(pic);
            // Shows the size before scaling, which for a frame is the size of its cropped part.
            // snprintf cuts long sheet names to fit the buffer.
            std::snprintf(text, sizeof text, "%d x %d%s%s", img.width, img.height,
                          files[i].sheet.empty() ? "" : "  in ", files[i].sheet.c_str());
        } else {
            std::snprintf(text, sizeof text, "UNREADABLE");
        }
        cairo_save(cr);
        // The clip cuts long labels off before they reach the neighbouring cell. Clips in Cairo
        // only ever shrink, so without the save and restore the following cells would stay hidden.
        cairo_rectangle(cr, cx, cy + pad + cell, cw - 2, label);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_set_font_size(cr, 11);
        cairo_move_to(cr, cx + pad, cy + pad + cell + 12);
        cairo_show_text(cr, files[i].label.c_str());
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        cairo_move_to(cr, cx + pad, cy + pad + cell + 25);
        cairo_show_text(cr, text);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // A sheet surface that could not be created also shows up in this status, because Cairo
    // carries the error along in the surface.
    cairo_status_t st = cairo_surface_write_to_png(sheet, outPng.c_str());
    cairo_surface_destroy(sheet);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contact-sheet: %s: cannot be written\n", outPng.c_str());
        return 1;
    }
    std::printf("contact-sheet: %zu pictures in %s\n", files.size(), outPng.c_str());
    return 0;
}

} // namespace ag
