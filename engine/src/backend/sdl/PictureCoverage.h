#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Which parts of a picture are wholly transparent, wholly opaque or neither, measured once in
// square cells. The software renderer draws a large picture part by part: clear parts not at all,
// opaque parts as a plain copy, and blends only the rest (a border picture with a transparent
// middle then costs its border, not the whole screen).
class PictureCoverage {
public:
    enum Kind : uint8_t { kClear, kOpaque, kMixed };
    static constexpr int kCell = 32; // texels

    // A rectangle of texels [x0, x1) x [y0, y1), rows from the top, all of one kind.
    struct Piece {
        int x0, y0, x1, y1;
        Kind kind;
    };

    // `rgba`: width x height pixels of 4 bytes, alpha last.
    void measure(const uint8_t* rgba, int width, int height);
    bool measured() const { return columns_ > 0; }

    // The kind of the texel rectangle as a whole (mixed when its cells differ).
    Kind kindOf(int x0, int y0, int x1, int y1) const;
    // Splits the texel rectangle into pieces along cell edges: runs of one kind along each row of
    // cells, and runs that repeat in the next row merged into one piece. Clear pieces are left out.
    void pieces(int x0, int y0, int x1, int y1, std::vector<Piece>& out) const;

private:
    Kind cell(int column, int row) const { return cells_[size_t(row) * size_t(columns_) + size_t(column)]; }

    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<Kind> cells_;
    Kind whole_ = kMixed;
};

} // namespace eng
