/*
 * Makes cast records with ids, floors and hit points at 0.
 */
#include "data/CastDto.h"

CastDto* CastDto::create() {
    return eng::createRef<CastDto>();
}
