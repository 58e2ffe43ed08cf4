/*
 * Makes holders whose four integers start at 0.
 */
#include "data/CommonDto.h"

CommonDto* CommonDto::create() {
    return eng::createRef<CommonDto>();
}
