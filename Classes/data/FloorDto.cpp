/*
 * Makes an empty floor record through the engine's reference helper.
 */
#include "data/FloorDto.h"

FloorDto* FloorDto::create() {
    return eng::createRef<FloorDto>();
}
