/*
 * Small value types for positions, sizes, rectangles, colours and 2D transforms, with most of the
 * arithmetic inline and constexpr. A Rect is built from a Vec2 origin at its minimum corner and a
 * Size, and AffineTransform maps Vec2 points from one space to another. Transforms chain through
 * concat, where the order of the operands matters. Nothing here checks or normalises its input.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

// Design units; Y grows upward.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    // Compares floats exactly, so results reached by different arithmetic can differ by rounding;
    // a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // All four edges count as inside, so a point on the border shared by two adjoining rectangles
    // is in both. A negative width or height contains no point.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching counts as intersecting: spans 0..10 and 10..15 meet, since 10 < 10 is false.
    constexpr bool intersectsRect(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults leave points unchanged, which is why identity() can return an empty
    // initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after `inner`: result(p) = this(inner(p)).
    constexpr AffineTransform concat(const AffineTransform& inner) const {
        // The translation of `inner` goes through this matrix too: scaling by 2 after moving by 5
        // gives tx = 2 * 5 + 0 = 10, so x = 1 lands on 12; the opposite order gives 7.
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx,
                b * inner.tx + d * inner.ty + ty};
    }
    AffineTransform inverse() const;
    Rect applyToRect(const Rect& r) const;
};

inline float degreesToRadians(float deg) { return deg * 3.14159265358979323846f / 180.0f; }

} // namespace eng
