/*
 * Creates reference-counted points; the two-argument form fills in both coordinates after
 * creation.
 */
#include "core/PointDto.h"

PointDto* PointDto::create() {
    return eng::createRef<PointDto>();
}

PointDto* PointDto::create(float x, float y) {
    PointDto* point = create();
    point->setPX(x);
    point->setPY(y);
    return point;
}
