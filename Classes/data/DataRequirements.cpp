/*
 * Decides whether the start or a play mode can go on, answering with an empty string or one line
 * that says what is missing. The start check opens the global file by itself and stays silent. The
 * mode check instead asks the loader what it met, so it means something only after the mode's
 * files were loaded. Neither check ends the game; that is left to refuse().
 */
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

// One filled levelset is enough; a levelset that does not exist yet counts as empty.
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
    // The sink is swapped only around open() and put back before the result is used; without that,
    // later log lines would vanish too.
    eng::LogSink previous = eng::setLogSink([](const std::string&) {});
    bool ok = file.open();
    eng::setLogSink(previous);
    return ok ? "" : needs(file.openProblem(), "the game");
}

std::string DataRequirements::missingFor(int playMode) {
    XMLLoader* loader = XMLLoader::shareXMLLoader();
    // Logged ahead of the first return, so the summary appears even when the mode is refused.
    loader->summary();
    std::string problem = loader->unreadable(kGlobalFile);
    if (!problem.empty()) {
        return needs(problem, "the game");
    }
    if (playMode == GlobalData::kPlayModeStage) {
        // The stage map needs stages to show.
        int last = GlobalData::shareGlobalData()->getStageNum();
        if (last < 1) {
            return std::string(kGlobalFile) + ": <StageNum> is " + std::to_string(last) +
                   ", so no stage is read (stage play cannot start without them)";
        }
        // A single stage file is enough to pass; gaps in the numbering do not refuse the mode.
        if (loader->numberedFound("StageNum") == 0) {
            return "data/Stage_0001.xml to " + XMLLoader::numberedName("data/Stage_%04d.xml", last) +
                   ": none of them is there (stage play cannot start without them)";
        }
        return "";
    }
    // Modes other than stage and rogue play need nothing beyond the global file.
    if (playMode != GlobalData::kPlayModeRogue) {
        return "";
    }
    problem = loader->unreadable(kEndlessFile);
    if (!problem.empty()) {
        return needs(problem, "rogue play");
    }
    // The climb itself: endless patterns past file 0, sorted into levelsets by their level.
    int last = GlobalData::shareGlobalData()->getInfPattenNum();
    // File 0 was checked above and does not count here: a number of 0 leaves the range from 1
    // upwards empty.
    if (last < 1) {
        return std::string(kGlobalFile) + ": <InfPattenNum> is " + std::to_string(last) +
               ", so no endless pattern past " + kEndlessFile +
               " is read (rogue play cannot start without them)";
    }
    std::string files = "data/Inf_Stair_Patten_0001.xml to " +
                        XMLLoader::numberedName("data/Inf_Stair_Patten_%04d.xml", last);
    if (loader->numberedFound("InfPattenNum") == 0) {
        return files + ": none of them is there (rogue play cannot start without them)";
    }
    // Files can be there and still fill no levelset, for example when none of their patterns has a
    // level.
    if (!anyLevelset()) {
        return files + ": no endless pattern with a <Level> was read (rogue play cannot start without them)";
    }
    return "";
}

void DataRequirements::refuse(const std::string& missing) {
    eng::Application::quitWithMessage(missing, kExitStatus);
}
