#pragma once

#include "actors/Projection.h"
#include "actors/Vector2.h"

// A convex quadrilateral (usually a rotated rectangle) given by its four corners in order around it,
// either winding. Two boxes collide unless an edge normal of one of them separates them
// (separating-axis test). Pure value arithmetic: no heap, no engine.
class OBB {
public:
    // i in 0..3 (not checked).
    const VECTOR2& getVertex(int i) const { return vertices_[i]; }
    void setVertex(int i, float x, float y) { vertices_[i] = {x, y}; }
    void setVertex(int i, const VECTOR2& v) { vertices_[i] = v; }

    // The unit normals of the four edges.
    void getAxies(VECTOR2 axes[4]) const;
    Projection getProjection(const VECTOR2& axis) const;
    bool isCollidWithOBB(const OBB* other) const;

private:
    VECTOR2 vertices_[4];
};
