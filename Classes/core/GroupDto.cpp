/*
 * Builds stage-group records, either with default values or filled through the setters.
 */
#include "core/GroupDto.h"

GroupDto* GroupDto::create() {
    return eng::createRef<GroupDto>();
}

GroupDto* GroupDto::create(int nums, const char* background) {
    GroupDto* dto = create();
    dto->setNums(nums);
    dto->setBackground(background);
    return dto;
}
