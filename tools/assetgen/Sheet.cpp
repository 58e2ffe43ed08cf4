/*
 * Packs pictures into one sheet and writes the property list that says where each one lies.
 * packSheet chooses the size, stores each frame's position in the frame itself and draws it;
 * sheetPlist then reads those positions, so it must be called second with the same frames. Both
 * sort by fixed rules, which keeps the result the same from run to run.
 */
#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ag {

namespace {
constexpr int kGap = 2;
}

Image packSheet(std::vector<SheetFrame>& frames) {
    long area = 0;
    int widest = 1;
    for (const auto& f : frames) {
        area += static_cast<long>(f.image.width + kGap) * (f.image.height + kGap);
        widest = std::max(widest, f.image.width + kGap);
    }
    int width = 64;
    // Doubles until the widest frame fits and the square holds the total area plus a quarter for
    // waste. Ten frames of 30 by 30 count 32 * 32 each, 10240 in all and 12800 with the quarter,
    // so 64 (4096) is too small and 128 (16384) is taken.
    while (width < widest || static_cast<long>(width) * width < area * 5 / 4) {
        width *= 2;
    }
    // Sorts indexes and not the frames, so the caller's order stays as it was. Tallest first keeps
    // frames of like height on one shelf and wastes little space; names settle ties.
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames[a].image.height != frames[b].image.height) {
            return frames[a].image.height > frames[b].image.height;
        }
        return frames[a].name < frames[b].name;
    });
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        auto& f = frames[i];
        // The gap is not counted at the right edge: in a 128 wide sheet, the fourth 30 wide frame
        // starts at 96, ends at 126 and still fits.
        if (x + f.image.width > width) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        f.x = x;
        f.y = y;
        x += f.image.width + kGap;
        shelf = std::max(shelf, f.image.height);
    }
    int height = 1;
    // Grows apart from the width, so the sheet need not be square. No frames at all give a
    // transparent sheet of 64 by 1.
    while (height < y + shelf) {
        height *= 2;
    }
    Image sheet(width, height);
    for (const auto& f : frames) {
        sheet.blit(f.image, f.x, f.y);
    }
    return sheet;
}

std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureFileName, int sheetW,
                       int sheetH) {
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    s += "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    // Pointers spare copying the pictures; they stay valid because frames is not changed here.
    std::vector<const SheetFrame*> sorted;
    for (const auto& f : frames) {
        sorted.push_back(&f);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const SheetFrame* a, const SheetFrame* b) { return a->name < b->name; });
    for (const auto* f : sorted) {
        std::string w = std::to_string(f->image.width), h = std::to_string(f->image.height);
        s += "    <key>" + f->name + "</key>\n    <dict>\n";
        s += "      <key>frame</key>\n      <string>{{" + std::to_string(f->x) + "," + std::to_string(f->y) +
             "},{" + w + "," + h + "}}</string>\n";
        // Frames are drawn whole and upright, so the offset is zero, nothing is rotated, and the
        // source size equals the frame size.
        s += "      <key>offset</key>\n      <string>{0,0}</string>\n";
        s += "      <key>rotated</key>\n      <false/>\n";
        s += "      <key>sourceColorRect</key>\n      <string>{{0,0},{" + w + "," + h + "}}</string>\n";
        s += "      <key>sourceSize</key>\n      <string>{" + w + "," + h + "}</string>\n";
        s += "    </dict>\n";
    }
    s += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    s += "    <key>format</key>\n    <integer>2</integer>\n";
    s += "    <key>size</key>\n    <string>{" + std::to_string(sheetW) + "," + std::to_string(sheetH) +
         "}</string>\n";
    s += "    <key>textureFileName</key>\n    <string>" + textureFileName + "</string>\n";
    s += "  </dict>\n</dict>\n</plist>\n";
    return s;
}

} // namespace ag
