/*
 * Makes a story record, not skippable until set so.
 */
#include "data/OpedDto.h"

OpedDto* OpedDto::create() {
    return eng::createRef<OpedDto>();
}
