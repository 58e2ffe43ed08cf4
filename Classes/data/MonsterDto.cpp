/*
 * Makes a monster record with zero body and hit points.
 */
#include "data/MonsterDto.h"

MonsterDto* MonsterDto::create() {
    return eng::createRef<MonsterDto>();
}
