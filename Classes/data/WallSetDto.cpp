/*
 * Builds a wall set through the engine's createRef, its column and lines at zero.
 */
#include "data/WallSetDto.h"

WallSetDto* WallSetDto::create() {
    return eng::createRef<WallSetDto>();
}
