/*
 * Loads each input as data/Global_Data.xml through XMLLoader, with the write done before begin().
 */
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzHarness& h = FuzzHarness::get();
    h.write("data/Global_Data.xml", data, size);
    h.begin();
    XMLLoader::shareXMLLoader()->loadGlobalData();
    h.end();
    return 0;
}
