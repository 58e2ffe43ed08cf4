/*
 * Tests two four-cornered shapes for collision by projecting both onto the edge normals of each
 * and comparing the intervals. A gap on one axis settles it as no collision and skips the rest.
 */
#include "actors/OBB.h"

#include <initializer_list>

void OBB::getAxies(VECTOR2 axes[4]) const {
    for (int i = 0; i < 4; ++i) {
        VECTOR2 edge;
        Vec2Sub(edge, vertices_[i], vertices_[(i + 1) % 4]);
        Vec2Normalize(edge, edge);
        // A quarter turn of the edge: (1, 0) gives (0, 1).
        axes[i] = {-edge.y, edge.x};
    }
}

Projection OBB::getProjection(const VECTOR2& axis) const {
    float d0 = 0;
    Vec2Dot(d0, vertices_[0], axis);
    // Starting from a real corner, not 0, keeps the interval right for shapes away from the
    // origin.
    float min = d0, max = d0;
    for (int i = 1; i < 4; ++i) {
        float d = 0;
        Vec2Dot(d, vertices_[i], axis);
        if (d > max) {
            max = d;
        } else if (d < min) {
            min = d;
        }
    }
    return {min, max};
}

bool OBB::isCollidWithOBB(const OBB* other) const {
    VECTOR2 mine[4], theirs[4];
    getAxies(mine);
    other->getAxies(theirs);
    for (const VECTOR2* axes : {mine, theirs}) {
        for (int i = 0; i < 4; ++i) {
            Projection a = getProjection(axes[i]);
            Projection b = other->getProjection(axes[i]);
            if (!a.overlap(&b)) {
                return false;
            }
        }
    }
    return true;
}
