/*
 * Builds a special-rate record through the engine's createRef, its rates starting at StageRates'
 * defaults.
 */
#include "data/SpecialRateDto.h"

SpecialRateDto* SpecialRateDto::create() {
    return eng::createRef<SpecialRateDto>();
}
