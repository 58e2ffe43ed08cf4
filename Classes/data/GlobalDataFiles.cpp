// The GlobalData operations that read the data files into its catalogues and look records up in
// them; the rest of GlobalData lives with the core.
#include "core/GlobalData.h"
#include "core/LevelBlockerDto.h"
#include "data/AchievementDto.h"
#include "data/InstructionDto.h"
#include "data/MonsterDto.h"
#include "data/PattenDto.h"
#include "data/StageDto.h"
#include "data/XMLLoader.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstring>

namespace {

// A linear search in which the first record with the id wins. The pointer is borrowed from the
// list, and a missing list gives the same null as an unknown id.
PattenDto* findById(const RecordList<PattenDto>* list, const std::string& id) {
    if (list == nullptr) {
        return nullptr;
    }
    for (const eng::RefPtr<PattenDto>& p : *list) {
        if (id == p->getId()) {
            return p.get();
        }
    }
    return nullptr;
}

} // namespace

// Loads afresh on every call, whereas the pattern and stage methods below read their files only
// once.
void GlobalData::initGlobal() {
    XMLLoader* loader = XMLLoader::shareXMLLoader();
    starAwards_.recreate();
    instructions_.recreate();
    loader->loadInstructionData();
    groups_.recreate();
    // The numbers of stage and endless files come from this data, so it has to be read before the
    // methods that loop up to them.
    loader->loadGlobalData();
    monsters_.recreate();
    loader->loadMonsterData();
    achievements_.recreate();
    loader->loadAchievementData();
    levelBlockers_.recreate();
    loader->summary();
}

void GlobalData::initPattens() {
    // Existence is tested, not size: a catalogue that came out empty is not read again.
    if (pattens_.exists()) {
        return;
    }
    pattens_.recreate();
    XMLLoader* loader = XMLLoader::shareXMLLoader();
    loader->loadNumbered("data/Stair_Patten_%04d.xml", 1, pattenNum_, "PattenNum",
                         [loader](int i) { return loader->loadPattenData(i, false); });
}

void GlobalData::initStages() {
    if (!stages_.exists()) {
        // A stage lays ordinary patterns at its chosen floors.
        initPattens();
        stages_.recreate();
        XMLLoader* loader = XMLLoader::shareXMLLoader();
        // The label "StageNum" is also what DataRequirements hands to numberedFound(), so both
        // places must use the same text.
        loader->loadNumbered("data/Stage_%04d.xml", 1, std::min(stageNum_, kMaxStageFiles), "StageNum",
                             [loader](int i) { return loader->loadStageData(i); });
    }
    // Stands outside the test on purpose of every call: the coins are reset even when the stages
    // were loaded before.
    resetCoinArray();
}

void GlobalData::initInfPattens() {
    if (infPattens_.exists()) {
        return;
    }
    // Endless patterns copy floors of ordinary ones, so those come first.
    initPattens();
    infPattens_.recreate();
    // Every levelset must exist before the listing at the end, which dereferences each of them,
    // even those no pattern went into.
    for (RecordCatalogue<PattenDto>& levelset : levelsets_) {
        levelset.createIfMissing();
    }
    filterset_.createIfMissing();
    XMLLoader* loader = XMLLoader::shareXMLLoader();
    // File 0 is read apart from the numbered run, which starts at 1; DataRequirements also checks
    // it separately.
    loader->loadPattenData(0, true);
    loader->loadNumbered("data/Inf_Stair_Patten_%04d.xml", 1, infPattenNum_, "InfPattenNum",
                         [loader](int i) { return loader->loadPattenData(i, true); });
    for (int i = 0; i < kLevelsetCount; ++i) {
        const RecordList<PattenDto>& levelset = *levelsets_[static_cast<size_t>(i)].get();
        eng::logDebug("levelset[%d] count %d", i, static_cast<int>(levelset.size()));
        for (size_t j = 0; j < levelset.size(); ++j) {
            eng::logDebug("levelset[%d][%d] id %s", i, static_cast<int>(j), levelset[j]->getId());
        }
    }
}

PattenDto* GlobalData::getPattenById(const std::string& id) const {
    PattenDto* p = findById(pattens_.get(), id);
    if (p != nullptr) {
        eng::logDebug("GlobalData::getPattenById(): Found id %s", id.c_str());
    }
    return p;
}

// Looks only among the endless patterns; an id of an ordinary pattern is not found here.
PattenDto* GlobalData::getInfPattenById(const std::string& id) const {
    PattenDto* p = findById(infPattens_.get(), id);
    if (p != nullptr) {
        eng::logDebug("GlobalData::getInfPattenById(): Found id %s", id.c_str());
    }
    return p;
}

// The catalogue must exist before it is dereferenced, hence the early null. Monsters keep one
// character of their id, so a longer id matches none.
MonsterDto* GlobalData::getMonsterById(const std::string& id) const {
    if (!monsters_.exists()) {
        return nullptr;
    }
    for (const eng::RefPtr<MonsterDto>& m : *monsters_.get()) {
        if (id == m->getId()) {
            eng::logDebug("GlobalData::getMonsterById(): Found id %s", id.c_str());
            return m.get();
        }
    }
    return nullptr;
}
