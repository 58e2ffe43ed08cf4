/*
 * Makes a pattern record with no floors, items or targets.
 */
#include "data/PattenDto.h"

PattenDto* PattenDto::create() {
    return eng::createRef<PattenDto>();
}
