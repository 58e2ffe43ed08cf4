/*
 * Stores a level and its two speeds exactly as given; both forms of init always succeed.
 */
#include "actors/FatDto.h"

FatDto* FatDto::create() {
    return eng::createRef<FatDto>();
}

FatDto* FatDto::create(int level, float runVX, float flyVX) {
    return eng::createRef<FatDto>(level, runVX, flyVX);
}

bool FatDto::init(int level, float runVX, float flyVX) {
    level_ = level;
    runVX_ = runVX;
    flyVX_ = flyVX;
    return true;
}
