#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzHarness& h = FuzzHarness::get();
    h.write("data/Stair_Patten_0001.xml", data, size);
    h.begin();
    h.write("data/Inf_Stair_Patten_0000.xml", data, size);
    // The same text as an ordinary file and as an endless one that may copy its floors.
    XMLLoader::shareXMLLoader()->loadPattenData(1, false);
    XMLLoader::shareXMLLoader()->loadPattenData(0, true);
    h.end();
    return 0;
}
