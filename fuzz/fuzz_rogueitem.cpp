/*
 * Stores each input as data/Rogue_Item_Data.xml, then has GlobalData set up its items.
 */
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzHarness& h = FuzzHarness::get();
    h.write("data/Rogue_Item_Data.xml", data, size);
    h.begin();
    GlobalData::shareGlobalData()->initRougeItems();
    h.end();
    return 0;
}
