/*
 * Stores each input as data/Rpg_Exp_Data.xml, then has GlobalData set up its entries.
 */
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzHarness& h = FuzzHarness::get();
    h.write("data/Rpg_Exp_Data.xml", data, size);
    h.begin();
    GlobalData::shareGlobalData()->initRpgs();
    h.end();
    return 0;
}
