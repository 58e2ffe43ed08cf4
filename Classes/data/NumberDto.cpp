/*
 * Makes a number record, handing the value on to init().
 */
#include "data/NumberDto.h"

NumberDto* NumberDto::create(int value) {
    return eng::createRef<NumberDto>(value);
}
