/*
 * Builds the experience records from a fixed table and looks them up by type or by save id.
 * initRpgs fills the list once and then loads the experience data through XMLLoader; while there
 * is no list, lookups give null. A lookup by name first turns the text into a type, then searches
 * the list like the other one.
 */
#include "core/RpgRegistry.h"

#include "core/GlobalData.h"
#include "data/XMLLoader.h"
#include "engine/Log.h"

namespace {

struct Builtin {
    RpgType type;
    const char* saveId;
    const char* desc;
    int numType;
};

// The row order becomes the list order. numType must agree with SavedKeys::isFloatCounter: it
// decides how updateGot reads the counter, while addExp chooses the stored type from the save id
// alone.
constexpr Builtin kBuiltins[] = {
    {Rpg::Jump, "RPG_EXP_JUMP", "Jump count", Rpg::NumInteger},
    {Rpg::DoubleJump, "RPG_EXP_DOUBLE_JUMP", "Double jump", Rpg::NumInteger},
    {Rpg::RunMiles, "RPG_EXP_RUN_MILES", "Run miles", Rpg::NumFloat},
    {Rpg::FlyTime, "RPG_EXP_FLY_TIME", "Fly time", Rpg::NumFloat},
    {Rpg::KillNpc, "RPG_EXP_KILL_NPC", "Kill npc", Rpg::NumInteger},
    {Rpg::GoLevels, "RPG_EXP_GO_LEVELS", "Go levels", Rpg::NumInteger},
    {Rpg::EatCoin, "RPG_EXP_EAT_COIN", "Eat coins", Rpg::NumInteger},
    {Rpg::HitStone, "RPG_EXP_HIT_STONE", "Hit stones", Rpg::NumInteger},
    {Rpg::Spring, "RPG_EXP_SPRING", "Spring count", Rpg::NumInteger},
    {Rpg::CookByFire, "RPG_EXP_COOK_BY_FIRE", "Cook by fire", Rpg::NumInteger},
    {Rpg::EatHp, "RPG_EXP_EAT_HP", "Eat hp pack", Rpg::NumInteger},
    {Rpg::MainSpecial, "RPG_EXP_MAIN_SPECIAL", "Trained bird", Rpg::NumInteger},
};

} // namespace

void RpgRegistry::createRpgs(List& rpgs) {
    rpgs.clear();
    for (const Builtin& b : kBuiltins) {
        RpgDto* rpg = RpgDto::create();
        rpg->setType(b.type);
        rpg->setSaveId(b.saveId);
        rpg->setDesc(b.desc);
        rpg->setNumType(b.numType);
        rpgs.emplace_back(rpg);
    }
}

RpgDto* RpgRegistry::find(const List& rpgs, RpgType type) {
    for (const auto& rpg : rpgs) {
        if (rpg->getType() == type) {
            return rpg.get();
        }
    }
    return nullptr;
}

RpgType RpgRegistry::typeOfSaveId(const std::string& saveId) {
    for (const Builtin& b : kBuiltins) {
        if (saveId == b.saveId) {
            return b.type;
        }
    }
    return 0;
}

void GlobalData::initRpgs() {
    // Rebuilding would drop the list's references to records already handed out as plain pointers.
    if (rpgs_.exists()) {
        return;
    }
    RpgRegistry::createRpgs(rpgCatalogue().recreate());
    XMLLoader::shareXMLLoader()->loadRpgExpData();
}

RpgDto* GlobalData::getRpgByType(RpgType type) const {
    RpgDto* rpg = rpgs_.exists() ? RpgRegistry::find(*rpgs_.get(), type) : nullptr;
    if (rpg) {
        eng::logDebug("GlobalData::getRpgByType(): Found type %d", type);
    }
    return rpg;
}

RpgDto* GlobalData::getRpgByType(const std::string& name) const {
    RpgType type = RpgRegistry::typeOfSaveId(name);
    // Type 0 is no row of the table, so it can stand for an unknown name.
    return type == 0 ? nullptr : getRpgByType(type);
}
