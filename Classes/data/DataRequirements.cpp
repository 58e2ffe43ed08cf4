#include "data/DataRequirements.h"

#include "core/GlobalData.h"
#include "data/DataFile.h"
#include "data/PattenDto.h"
#include "data/XMLLoader.h"

#include "engine/Application.h"
#include "engine/Log.h"

namespace {

constexpr const char* kGlobalFile = "data/Global_Data.xml";
constexpr const char* kEndlessFile = "data/Inf_Stair_Patten_0000.xml";

std::string needs(const std::string& problem, const char* what) {
    return problem + " (" + what + " cannot start without it)";
}

bool anyLevelset() {
    GlobalData* g = GlobalData::shareGlobalData();
    for (int i = 0; i < GlobalData::kLevelsetCount; ++i) {
        const RecordList<PattenDto>* levelset = g->getLevelset(i);
        if (levelset != nullptr && !levelset->empty()) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string DataRequirements::missingAtStart() {
    // Problems go nowhere: the title reads the file again and reports them.
    DataReport quiet(false);
    // No language: the loader takes its own from the title, which has not asked for it yet.
    DataFile file(kGlobalFile, "", &quiet);
    eng::LogSink previous = eng::setLogSink([](const std::string&) {});
    bool ok = file.open();
    eng::setLogSink(previous);
    return ok ? "" : needs(file.openProblem(), "the game");
}

std::string DataRequirements::missingFor(int playMode) {
    XMLLoader* loader = XMLLoader::shareXMLLoader();
    loader->summary();
    std::string problem = loader->unreadable(kGlobalFile);
    if (!problem.empty()) {
        return needs(problem, "the game");
    }
    if (playMode != GlobalData::kPlayModeRogue) {
        return "";
    }
    problem = loader->unreadable(kEndlessFile);
    if (!problem.empty()) {
        return needs(problem, "rogue play");
    }
    if (!anyLevelset()) {
        int last = GlobalData::shareGlobalData()->getInfPattenNum();
        return "data/Inf_Stair_Patten_0001.xml to " +
               XMLLoader::numberedName("data/Inf_Stair_Patten_%04d.xml", last < 1 ? 1 : last) +
               ": no endless pattern with a <Level> was read (rogue play cannot start without them)";
    }
    return "";
}

void DataRequirements::refuse(const std::string& missing) {
    eng::Application::quitWithMessage(missing, kExitStatus);
}
