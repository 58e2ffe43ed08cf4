// The whole data load of rogue play and stage play, as the title runs it, from a fuzzed folder: the
// global file and the files its counts name, the catalogues and the instruction file. The input is the folder
// written out as sections, each a line "=== NAME" and the file's bytes up to the next such line:
//
//     === data/Global_Data.xml
//     <GlobalData>...</GlobalData>
//     === data/Inf_Stair_Patten_0000.xml
//     ...
//
// Only the game's own file names are written; any other section is passed over.
#include "FuzzHarness.h"

#include "data/DataRequirements.h"

#include <cstring>
#include <string_view>

namespace {

bool isDataFileName(std::string_view name) {
    static constexpr std::string_view kFixed[] = {
        "data/Global_Data.xml",     "data/Monster_Data.xml", "data/Achievement_Data.xml",
        "data/Rogue_Item_Data.xml", "data/Rpg_Exp_Data.xml", "material/instructions/i_data.xml",
    };
    for (std::string_view fixed : kFixed) {
        if (name == fixed) {
            return true;
        }
    }
    // A numbered pattern file of the first few numbers.
    for (std::string_view prefix : {"data/Stair_Patten_000", "data/Inf_Stair_Patten_000", "data/Stage_000"}) {
        if (name.size() == prefix.size() + 5 && name.substr(0, prefix.size()) == prefix &&
            name[prefix.size()] >= '0' && name[prefix.size()] <= '3' &&
            name.substr(prefix.size() + 1) == ".xml") {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzHarness& h = FuzzHarness::get();
    h.clear();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kMark = "=== ";
    size_t at = input.substr(0, kMark.size()) == kMark ? 0 : input.find("\n=== ");
    while (at != std::string_view::npos) {
        size_t nameStart = at + (input[at] == '\n' ? 1 : 0) + kMark.size();
        size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos) {
            break;
        }
        size_t next = input.find("\n=== ", nameEnd);
        std::string_view name = input.substr(nameStart, nameEnd - nameStart);
        std::string_view body =
            input.substr(nameEnd + 1, (next == std::string_view::npos ? input.size() : next) - nameEnd - 1);
        if (isDataFileName(name)) {
            h.write(std::string(name), reinterpret_cast<const uint8_t*>(body.data()), body.size());
        }
        at = next;
    }
    h.begin();
    GlobalData* g = GlobalData::shareGlobalData();
    g->initGlobal();
    g->initInfPattens();
    g->initRougeItems();
    g->initRpgs();
    g->initTrophys();
    DataRequirements::missingFor(GlobalData::kPlayModeRogue);
    g->initStages();
    DataRequirements::missingFor(GlobalData::kPlayModeStage);
    h.end();
    return 0;
}
