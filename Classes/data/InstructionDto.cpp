/*
 * Makes an instruction record holding the defaults from its header.
 */
#include "data/InstructionDto.h"

InstructionDto* InstructionDto::create() {
    return eng::createRef<InstructionDto>();
}
