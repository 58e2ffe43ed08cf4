/*
 * Sorts the cells of a picture by their alpha values, then answers questions about texel
 * rectangles from those cells alone. measure must run first; it fills the cell table and the
 * verdict for the whole picture, which kindOf uses as a shortcut. pieces asks kindOf first and
 * walks the cells only when the rectangle is mixed.
 */
#include "backend/sdl/PictureCoverage.h"

#include <algorithm>

namespace eng {

void PictureCoverage::measure(const uint8_t* rgba, int width, int height) {
    width_ = width;
    height_ = height;
    // Rounded up so that a partial cell at the edge counts: width 100 gives 4 columns, the last
    // one 4 texels wide.
    columns_ = (width + kCell - 1) / kCell;
    rows_ = (height + kCell - 1) / kCell;
    // Two flags per cell: some texel is not clear, some texel is not opaque.
    std::vector<uint8_t> seen(size_t(columns_) * size_t(rows_), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(width) * 4 + 3;
        uint8_t* flags = &seen[size_t(y / kCell) * size_t(columns_)];
        for (int column = 0; column < columns_; ++column) {
            int end = std::min(width, (column + 1) * kCell);
            uint8_t any = 0, all = 255;
            for (int x = column * kCell; x < end; ++x) {
                uint8_t a = row[size_t(x) * 4];
                // The OR stays 0 only if all texels are clear, and the AND stays 255 only if all
                // are opaque. Alphas 0 and 255 together give 255 and 0, which sets both flags.
                any |= a;
                all &= a;
            }
            flags[column] |= uint8_t((any != 0 ? 1 : 0) | (all != 255 ? 2 : 0));
        }
    }
    cells_.resize(seen.size());
    bool anyClear = false, anyOpaque = false, anyMixed = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        // Flag 2 alone means nothing visible, flag 1 alone means nothing see-through, and 3 is a
        // mixture.
        cells_[i] = seen[i] == 2 ? kClear : seen[i] == 1 ? kOpaque : kMixed;
        anyClear |= cells_[i] == kClear;
        anyOpaque |= cells_[i] == kOpaque;
        anyMixed |= cells_[i] == kMixed;
    }
    whole_ = anyMixed || (anyClear && anyOpaque) ? kMixed : anyOpaque ? kOpaque : kClear;
}

// A cell touched only in part counts with its full kind, so a clear corner of a mixed cell is
// still reported as mixed.
PictureCoverage::Kind PictureCoverage::kindOf(int x0, int y0, int x1, int y1) const {
    if (!measured()) {
        return kMixed;
    }
    if (whole_ != kMixed) {
        return whole_;
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x1 <= x0 || y1 <= y0) {
        return kClear;
    }
    Kind first = cell(x0 / kCell, y0 / kCell);
    // The end is exclusive, hence the -1: x1 = 64 ends in column 1, not 2.
    for (int row = y0 / kCell; row <= (y1 - 1) / kCell; ++row) {
        for (int column = x0 / kCell; column <= (x1 - 1) / kCell; ++column) {
            if (cell(column, row) != first) {
                return kMixed;
            }
        }
    }
    return first;
}

void PictureCoverage::pieces(int x0, int y0, int x1, int y1, std::vector<Piece>& out) const {
    out.clear();
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    Kind whole = kindOf(x0, y0, x1, y1);
    if (whole != kMixed || !measured()) {
        if (whole != kClear) {
            out.push_back({x0, y0, x1, y1, whole});
        }
        return;
    }
    // Pieces still open at the bottom of the rows walked so far: [open, out.size()).
    size_t open = 0;
    for (int row = y0 / kCell; row <= (y1 - 1) / kCell; ++row) {
        int top = std::max(y0, row * kCell), bottom = std::min(y1, (row + 1) * kCell);
        size_t openEnd = out.size();
        // Runs and open pieces both go from left to right, so one forward index is enough to match
        // them.
        size_t next = open;
        int column = x0 / kCell;
        const int lastColumn = (x1 - 1) / kCell;
        while (column <= lastColumn) {
            Kind kind = cell(column, row);
            int runEnd = column + 1;
            while (runEnd <= lastColumn && cell(runEnd, row) == kind) {
                ++runEnd;
            }
            int left = std::max(x0, column * kCell), right = std::min(x1, runEnd * kCell);
            column = runEnd;
            if (kind == kClear) {
                continue;
            }
            // The same run in the row above: grow that piece down instead of starting one.
            while (next < openEnd && out[next].x1 <= left) {
                ++next;
            }
            // For 3 x 3 mixed cells with a clear middle, the top row, the left cell, the right
            // cell and the bottom row give four pieces: the bottom run is wider than either side
            // piece, so it starts anew.
            if (next < openEnd && out[next].x0 == left && out[next].x1 == right && out[next].kind == kind &&
                out[next].y1 == top) {
                out[next].y1 = bottom;
                continue;
            }
            out.push_back({left, top, right, bottom, kind});
        }
        // Pieces that did not grow into this row are closed; the ones that reach its bottom stay
        // open, in order across, for the next row to grow.
        auto closed = std::partition(out.begin() + std::ptrdiff_t(open), out.end(),
                                     [bottom](const Piece& p) { return p.y1 != bottom; });
        // std::partition does not keep order, and the matching above needs it.
        std::sort(closed, out.end(), [](const Piece& a, const Piece& b) { return a.x0 < b.x0; });
        open = size_t(closed - out.begin());
    }
}

} // namespace eng
