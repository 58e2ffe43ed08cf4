/*
 * Makes a coin record holding the defaults from its header.
 */
#include "data/ItemDto.h"

ItemDto* ItemDto::create() {
    return eng::createRef<ItemDto>();
}
