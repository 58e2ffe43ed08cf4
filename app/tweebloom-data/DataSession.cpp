/*
 * Sets process-wide objects (the file search path, GlobalData, XMLLoader and, when quiet, the log
 * sink) to one root and language, then loads data on request. XMLLoader is given a pointer to the
 * session's report, and loadStages adds checks that span several files. As all this state is
 * global, sessions must follow one another and not overlap: a second constructor would purge the
 * data of the first and redirect the loader's report.
 */
#include "DataSession.h"

#include "core/GlobalData.h"
#include "data/XMLLoader.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"

#include <string>

DataSession::DataSession(const std::string& root, const std::string& language, bool verbose)
    : quiet_(!verbose) {
    // Done first, so that the set-up below is silent as well.
    if (quiet_) {
        eng::setLogSink([](const std::string&) {});
    }
    eng::FileUtils::getInstance()->setSearchPaths({root});
    // The purge has to precede setLanguage, otherwise the language would be set on the instance
    // being discarded.
    GlobalData::purgeGlobalData();
    GlobalData::shareGlobalData()->setLanguage(language.c_str());
    XMLLoader* loader = XMLLoader::shareXMLLoader();
    loader->setLanguage(language.c_str());
    loader->setReport(&report_);
}

DataSession::~DataSession() {
    // The loader is shared and outlives the session, so it must let go of report_ before that
    // member is destroyed.
    XMLLoader::shareXMLLoader()->setReport(nullptr);
    // What the loaders made and no catalogue kept goes with the pool, as after a frame of the game.
    GlobalData::purgeGlobalData();
    eng::AutoreleasePool::current().drain();
    if (quiet_) {
        eng::setLogSink({});
    }
}

void DataSession::loadGlobal() {
    GlobalData::shareGlobalData()->initGlobal();
}

void DataSession::loadPatterns() {
    GlobalData::shareGlobalData()->initPattens();
}

void DataSession::loadInfPatterns() {
    GlobalData::shareGlobalData()->initInfPattens();
}

void DataSession::loadStages() {
    GlobalData* g = GlobalData::shareGlobalData();
    g->initStages();
    // The map lays the stages out group by group, and offers the star awards in order.
    int stages = g->getStages() ? static_cast<int>(g->getStages()->size()) : 0;
    int grouped = 0;
    if (g->getGroups()) {
        for (const auto& group : *g->getGroups()) {
            grouped += group->getNums();
        }
    }
    const char* global = "data/Global_Data.xml";
    // With no stages loaded the comparison is skipped, so the mismatch is not reported on top of a
    // failed load. Groups of 10 and 12 agree with 22 stages but give an error with 20.
    if (stages > 0 && grouped != stages) {
        report_.add(DataReport::Severity::Error, global, 0,
                    "the <Group> records hold " + std::to_string(grouped) +
                        " stages, but the stage files give " + std::to_string(stages));
    }
    int previous = 0;
    if (g->getStarAwards()) {
        for (const auto& award : *g->getStarAwards()) {
            int need = award->getStarNum();
            // Allows three stars a stage: with 20 stages the limit is 60, and an award for 61
            // draws the warning.
            if (need > 3 * stages) {
                report_.add(DataReport::Severity::Warning, global, 0,
                            "the <Star> award for " + std::to_string(need) +
                                " stars can never be reached with " + std::to_string(stages) + " stages");
            } else if (need <= previous) {
                report_.add(DataReport::Severity::Warning, global, 0,
                            "the <Star> award for " + std::to_string(need) +
                                " stars comes after one for as many or more");
            }
            // Updated even after a warning, so each award is compared with its direct predecessor:
            // 10, 30, 20, 25 warns about 20 only.
            previous = need;
        }
    }
}

void DataSession::loadRogueItems() {
    GlobalData::shareGlobalData()->initRougeItems();
}
void DataSession::loadRpgs() {
    GlobalData::shareGlobalData()->initRpgs();
}
