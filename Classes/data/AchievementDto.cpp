/*
 * Makes achievement levels whose numbers stay 0 until set.
 */
#include "data/AchievementDto.h"

AchievementDto* AchievementDto::create() {
    return eng::createRef<AchievementDto>();
}
