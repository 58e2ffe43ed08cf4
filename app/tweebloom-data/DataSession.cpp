#include "DataSession.h"

#include "core/GlobalData.h"
#include "data/XMLLoader.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"

DataSession::DataSession(const std::string& root, const std::string& language, bool verbose)
    : quiet_(!verbose) {
    if (quiet_) {
        eng::setLogSink([](const std::string&) {});
    }
    eng::FileUtils::getInstance()->setSearchPaths({root});
    GlobalData::purgeGlobalData();
    GlobalData::shareGlobalData()->setLanguage(language.c_str());
    XMLLoader* loader = XMLLoader::shareXMLLoader();
    loader->setLanguage(language.c_str());
    loader->setReport(&report_);
}

DataSession::~DataSession() {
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

void DataSession::loadRogueItems() {
    GlobalData::shareGlobalData()->initRougeItems();
}
void DataSession::loadRpgs() {
    GlobalData::shareGlobalData()->initRpgs();
}
