/*
 * Makes bosses that start unbeaten, with 0 hit points.
 */
#include "data/BossDto.h"

BossDto* BossDto::create() {
    return eng::createRef<BossDto>();
}
