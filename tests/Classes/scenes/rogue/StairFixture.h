#pragma once

#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "data/PattenDto.h"
#include "data/XMLLoader.h"

#include "engine/FileUtils.h"

#include <string>

// The small endless catalogue of tests/fixtures/stairs over the shipped global data (its stage-wave
// table), loaded into the current GlobalData; the random stream starts from a fixed seed.
inline void loadStairFixture() {
    eng::FileUtils::getInstance()->setSearchPaths(
        {std::string(TWEEBLOOM_TEST_FIXTURES) + "/stairs", std::string(TWEEBLOOM_RESOURCES)});
    GlobalData* g = GlobalData::shareGlobalData();
    g->setLanguage("ENG");
    XMLLoader::shareXMLLoader()->setLanguage("ENG");
    XMLLoader::shareXMLLoader()->loadGlobalData();
    g->infPattenCatalogue().createIfMissing();
    XMLLoader::shareXMLLoader()->loadPattenData(0, true);
    MathUtil::shareMathUtil()->srand48(1234);
}

inline PattenDto* fixturePatten(const char* id) {
    return GlobalData::shareGlobalData()->getInfPattenById(id);
}
