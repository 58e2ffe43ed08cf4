/*
 * Loads each input as the instruction list i_data.xml through XMLLoader, with the write done
 * before begin().
 */
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzHarness& h = FuzzHarness::get();
    h.write("material/instructions/i_data.xml", data, size);
    h.begin();
    XMLLoader::shareXMLLoader()->loadInstructionData();
    h.end();
    return 0;
}
