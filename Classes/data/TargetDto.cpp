/*
 * Builds a star target through the engine's createRef, without type or star.
 */
#include "data/TargetDto.h"

TargetDto* TargetDto::create() {
    return eng::createRef<TargetDto>();
}
