/*
 * Builds a screen lock through the engine's createRef, its three numbers starting at zero.
 */
#include "data/ScreenLockDto.h"

ScreenLockDto* ScreenLockDto::create() {
    return eng::createRef<ScreenLockDto>();
}
