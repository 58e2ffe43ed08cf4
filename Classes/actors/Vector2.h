#pragma once

// A plain 2D vector for the box overlap test, with operations that write their result into the
// first argument and also return it.
struct VECTOR2 {
    float x = 0;
    float y = 0;
};

VECTOR2 Vec2Sub(VECTOR2& out, const VECTOR2& a, const VECTOR2& b);
VECTOR2 Vec2Div(VECTOR2& out, const VECTOR2& v, float s);
float Vec2Dot(float& out, const VECTOR2& a, const VECTOR2& b);
// Computed in double precision.
float Vec2Length(float& out, const VECTOR2& v);
// A zero vector stays zero (it has no direction), rather than becoming NaN.
VECTOR2 Vec2Normalize(VECTOR2& out, const VECTOR2& v);
