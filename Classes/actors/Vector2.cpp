/*
 * Small 2D vector arithmetic in which each result is complete before out is assigned, so out may
 * also be one of the inputs.
 */
#include "actors/Vector2.h"

#include <cmath>

VECTOR2 Vec2Sub(VECTOR2& out, const VECTOR2& a, const VECTOR2& b) {
    out = {a.x - b.x, a.y - b.y};
    return out;
}

VECTOR2 Vec2Div(VECTOR2& out, const VECTOR2& v, float s) {
    out = {v.x / s, v.y / s};
    return out;
}

float Vec2Dot(float& out, const VECTOR2& a, const VECTOR2& b) {
    out = a.x * b.x + a.y * b.y;
    return out;
}

float Vec2Length(float& out, const VECTOR2& v) {
    out = float(std::sqrt(double(v.x) * double(v.x) + double(v.y) * double(v.y)));
    return out;
}

VECTOR2 Vec2Normalize(VECTOR2& out, const VECTOR2& v) {
    float length = 0;
    Vec2Length(length, v);
    // Vec2Div does not check its divisor, so a zero length has to be caught here; (3, 4) has
    // length 5 and gives (0.6, 0.8).
    if (length == 0) {
        out = {0, 0};
        return out;
    }
    return Vec2Div(out, v, length);
}
