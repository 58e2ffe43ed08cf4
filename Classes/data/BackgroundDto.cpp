/*
 * Makes backdrops whose switch floor and frames start at 0.
 */
#include "data/BackgroundDto.h"

BackgroundDto* BackgroundDto::create() {
    return eng::createRef<BackgroundDto>();
}
