/*
 * Loads each input as the record of stage 1 on top of a fixed pattern file, then asks the
 * resulting stages the questions that play would ask. The patterns are loaded before the stage, so
 * an input can refer to them by id.
 */
#include "FuzzHarness.h"

#include "data/StageDto.h"

#include <cstring>

namespace {

// The ids are fixed, so an input that names "steps" or "arena" can meet a loaded pattern.
const char kPatterns[] =
    "<Patterns><Patten><Id>steps</Id><Floor>NM|NRML|n|NRML|n|NRML|n|NRML</Floor></Patten>"
    "<Patten><Id>arena</Id><LockId>0</LockId><Floor>ENGAGE|NRML|n|h|n|NRML|n|NRML</Floor>"
    "</Patten></Patterns>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzHarness& h = FuzzHarness::get();
    h.write("data/Stair_Patten_0001.xml", reinterpret_cast<const uint8_t*>(kPatterns),
            std::strlen(kPatterns));
    h.write("data/Stage_0001.xml", data, size);
    h.begin();
    GlobalData* g = GlobalData::shareGlobalData();
    // Starts from a new catalogue, so patterns of the previous input do not carry over.
    g->pattenCatalogue().recreate();
    XMLLoader::shareXMLLoader()->loadPattenData(1, false);
    XMLLoader::shareXMLLoader()->loadStageData(1);
    // What stage play asks of a stage record, whatever the file held.
    if (const RecordList<StageDto>* stages = g->getStages()) {
        for (const auto& s : *stages) {
            s->resetData(false);
            for (const auto& [floor, patten] : s->getFloorPattens()) {
                s->getPattenByFloor(floor);
            }
            s->getItemById("coin_type_star");
            s->getBossKillCountById(s->getFinTargetId());
            s->getStarCount();
        }
    }
    h.end();
    return 0;
}
