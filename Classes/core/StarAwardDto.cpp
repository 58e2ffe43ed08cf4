/*
 * Creates star award records, empty or with the star number and award filled in.
 */
#include "core/StarAwardDto.h"

StarAwardDto* StarAwardDto::create() {
    return eng::createRef<StarAwardDto>();
}

StarAwardDto* StarAwardDto::create(int starNum, int award) {
    StarAwardDto* dto = create();
    dto->setStarNum(starNum);
    dto->setAward(award);
    return dto;
}
