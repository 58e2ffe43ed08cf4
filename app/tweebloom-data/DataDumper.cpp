/*
 * Turns one kind of loaded game record into JSON on standard output. run opens a DataSession, lets
 * it fill the GlobalData singleton, and has the dump function for the kind walk the matching
 * catalogue into a JsonWriter. The dump functions load nothing themselves, so they must run after
 * the right load and while the session lives, since its destructor purges GlobalData. In the
 * functions here, a null catalogue gives an empty array, not an error.
 */
#include "DataDumper.h"

#include "DataSession.h"
#include "JsonWriter.h"
#include "StageDumper.h"

#include "core/GlobalData.h"
#include "data/AchievementDto.h"
#include "data/InstructionDto.h"
#include "data/MonsterDto.h"
#include "data/PattenDto.h"

#include "core/RougeItemDto.h"
#include "core/RpgDto.h"

#include <cstdio>

namespace {

// Pairs a JSON key with a pointer to a const GlobalData getter, so that one loop can write all the
// plain texts.
struct TextGetter {
    const char* name;
    const char* (GlobalData::*get)() const;
};

// The order of the rows is the order of the output. Each key is the getter's name without "get",
// and a new text needs only a new row, provided its getter takes no arguments and returns a C
// string.
const TextGetter kTexts[] = {
    {"Loading", &GlobalData::getLoading},
    {"NewRecord", &GlobalData::getNewRecord},
    {"ToBest", &GlobalData::getToBest},
    {"ToBestTail", &GlobalData::getToBestTail},
    {"LocalAbility", &GlobalData::getLocalAbility},
    {"LocalForever", &GlobalData::getLocalForever},
    {"LocalUnlocked", &GlobalData::getLocalUnlocked},
    {"LocalCollect", &GlobalData::getLocalCollect},
    {"LocalRevive", &GlobalData::getLocalRevive},
    {"LocalMissed", &GlobalData::getLocalMissed},
    {"LocalGameover", &GlobalData::getLocalGameover},
    {"LocalReviveTitle", &GlobalData::getLocalReviveTitle},
    {"LocalReviveNotification", &GlobalData::getLocalReviveNotification},
    {"LocalGetReward", &GlobalData::getLocalGetReward},
    {"LocalGetStars", &GlobalData::getLocalGetStars},
    {"LocalReward", &GlobalData::getLocalReward},
    {"LocalFirstBlood", &GlobalData::getLocalFirstBlood},
    {"LocalSelectHero", &GlobalData::getLocalSelectHero},
    {"LocalOK", &GlobalData::getLocalOK},
    {"LocalNotOK", &GlobalData::getLocalNotOK},
    {"LocalTips", &GlobalData::getLocalTips},
    {"LocalQuit", &GlobalData::getLocalQuit},
    {"LocalContinue", &GlobalData::getLocalContinue},
    {"LocalStageClear", &GlobalData::getLocalStageClear},
};

// Writes one object: the texts, then the single values, then three nested arrays. The arrays are
// opened outside the null checks, so their keys are present even when nothing was loaded for them.
void dumpGlobal(JsonWriter& j) {
    GlobalData* g = GlobalData::shareGlobalData();
    j.beginObject();
    for (const TextGetter& t : kTexts) {
        // The call operator binds tighter than ->*, so the parentheses around the member selection
        // are required. A null text is written as an empty string by JsonWriter::quote.
        j.value(t.name, (g->*t.get)());
    }
    // The getter's return type picks the overload of value, here and below: a bool is written as
    // true or false, an int as digits. Changing a getter's type can therefore change the JSON.
    j.value("StageNum", g->getStageNum());
    j.value("PattenNum", g->getPattenNum());
    j.value("InfPattenNum", g->getInfPattenNum());
    j.value("Skill1Cooldown", g->getSkill1Cooldown());
    j.value("Skill2Cooldown", g->getSkill2Cooldown());
    j.value("Skill3Cooldown", g->getSkill3Cooldown());
    j.value("Skill4Cooldown", g->getSkill4Cooldown());
    j.value("Skill5Cooldown", g->getSkill5Cooldown());
    j.value("FatBirdMaxPoint", g->getFatBirdMaxPoint());
    j.value("SlimBirdStartPoint", g->getSlimBirdStartPoint());
    j.value("SlimBirdToFatPoint", g->getSlimBirdToFatPoint());
    j.beginArray("StageWave");
    // The table has fixed dimensions, so every row and column is written whatever the data files
    // supplied. Each row is a compact array on a line of its own.
    for (int row = 0; row < GlobalData::kWaveRows; ++row) {
        j.beginArray(nullptr, true);
        for (int i = 0; i < GlobalData::kWaveColumns; ++i) {
            j.element(g->getStageLevelByProcess(row, i));
        }
        j.endArray();
    }
    j.endArray();
    j.beginArray("Groups");
    if (g->getGroups() != nullptr) {
        for (const auto& group : *g->getGroups()) {
            j.beginObject();
            j.value("Nums", group->getNums());
            j.value("Background", group->getBackground());
            j.endObject();
        }
    }
    j.endArray();
    j.beginArray("StarAwards");
    if (g->getStarAwards() != nullptr) {
        for (const auto& star : *g->getStarAwards()) {
            j.beginObject();
            j.value("StarNum", star->getStarNum());
            j.value("Award", star->getAward());
            j.endObject();
        }
    }
    j.endArray();
    j.endObject();
}

// Serves the ordinary and the endless patterns alike, so both dumps have the same fields. The
// pointer is used without a check and must not be null.
void dumpPatten(JsonWriter& j, const PattenDto* p) {
    j.beginObject();
    j.value("Id", p->getId());
    j.value("Line", p->getLine());
    j.value("Swallow", p->getSwallow());
    j.value("Level", p->getLevel());
    j.value("LvTag", p->getLvTag());
    j.value("DropNpc", p->getDropNpc());
    j.value("BirdId", p->getBirdId());
    j.beginArray("MustHave", true);
    // Each entry is reduced to its value, which gives a flat list on one line instead of a list of
    // objects.
    for (const auto& item : p->getMustHave()) {
        j.element(item->getValue());
    }
    j.endArray();
    j.value("LockId", p->getLockId());
    j.beginArray("Floors");
    for (const auto& f : p->getFloors()) {
        j.beginObject();
        j.value("FloorPatten", f->getFloorPatten());
        j.value("StairSpeed", f->getStairSpeed());
        j.endObject();
    }
    j.endArray();
    j.beginArray("BossTargets");
    for (const auto& t : p->getBossTargets()) {
        // A target has no keys, only its four integers in getter order, so the reader has to go by
        // position: [1, 2, 3, 4] holds getIntValue1 to getIntValue4.
        j.beginArray(nullptr, true);
        j.element(t->getIntValue1());
        j.element(t->getIntValue2());
        j.element(t->getIntValue3());
        j.element(t->getIntValue4());
        j.endArray();
    }
    j.endArray();
    j.value("BossStyleNum", p->getBossStyleNum());
    j.value("Engage", p->getEngage());
    j.value("CurId", p->getCurId());
    j.value("IsFlip", p->getIsFlip());
    j.value("Items", p->getItems());
    j.endObject();
}

// Takes the list as a parameter because the two pattern catalogues differ only in the getter that
// run calls. A null list prints as [].
void dumpPattens(JsonWriter& j, const RecordList<PattenDto>* list) {
    j.beginArray();
    if (list != nullptr) {
        for (const auto& p : *list) {
            // The raw pointer is only borrowed for the call; the list keeps its hold on the
            // record.
            dumpPatten(j, p.get());
        }
    }
    j.endArray();
}

void dumpMonsters(JsonWriter& j) {
    j.beginArray();
    // The list is declared inside the condition, so it exists only where it is known not to be
    // null. The dumps below follow the same pattern.
    if (const auto* list = GlobalData::shareGlobalData()->getMonsters()) {
        for (const auto& m : *list) {
            j.beginObject();
            j.value("Id", m->getId());
            j.value("Body", m->getBody());
            j.value("Hp", m->getHp());
            j.endObject();
        }
    }
    j.endArray();
}

void dumpAchievements(JsonWriter& j) {
    j.beginArray();
    if (const auto* list = GlobalData::shareGlobalData()->getAchievements()) {
        for (const auto& a : *list) {
            j.beginObject();
            j.value("Id", a->getId());
            j.value("Line", a->getLine());
            j.value("Reward", a->getReward());
            j.value("Type", a->getType());
            j.value("Level", a->getLevel());
            j.value("Desc", a->getDesc());
            j.endObject();
        }
    }
    j.endArray();
}

void dumpInstructions(JsonWriter& j) {
    j.beginArray();
    if (const auto* map = GlobalData::shareGlobalData()->getInstructions()) {
        // This catalogue is a map, so the records come out in the map's iteration order. The key
        // is bound but not written; the Id in the output is the record's own.
        for (const auto& [id, in] : *map) {
            j.beginObject();
            j.value("Id", in->getId());
            j.value("Img", in->getImg());
            j.value("Description", in->getDescription());
            j.value("ShowType", in->getShowType());
            j.value("ShowMax", in->getShowMax());
            j.value("OldMan", in->getOldMan());
            j.value("Confirm", in->getConfirm());
            j.value("Showing", in->getShowing());
            j.value("OldManGo", in->getOldManGo());
            j.endObject();
        }
    }
    j.endArray();
}

// Links between items are written as the Rid of the item they point to, not as nested records.
// This keeps each item in the output once and means that items referring to each other cannot
// cause endless recursion.
void dumpRogueItems(JsonWriter& j) {
    j.beginArray();
    if (const auto* list = GlobalData::shareGlobalData()->getRougeItems()) {
        for (const auto& item : *list) {
            j.beginObject();
            j.value("Rid", item->getRid());
            j.value("Desc", item->getDesc());
            j.value("Price", item->getPrice());
            j.value("Type", item->getType());
            j.value("MaxToken", item->getMaxToken());
            j.value("CurToken", item->getCurToken());
            j.beginArray("Depends", true);
            for (const auto& d : item->getDepends()) {
                j.element(d->getRid());
            }
            j.endArray();
            j.beginArray("Overwrites", true);
            for (const auto& o : item->getOverwrites()) {
                j.element(o->getRid());
            }
            j.endArray();
            j.value("Actived", item->getActived());
            j.value("HasDefault", item->getHasDefault());
            j.value("BossBlock", item->getBossBlock());
            j.endObject();
        }
    }
    j.endArray();
}

void dumpRpgs(JsonWriter& j) {
    j.beginArray();
    if (const auto* list = GlobalData::shareGlobalData()->getRpgs()) {
        for (const auto& r : *list) {
            j.beginObject();
            j.value("SaveId", r->getSaveId());
            // Desc is filled from getRawDesc here, while achievements and rogue items use getDesc,
            // so the key alone does not tell which getter supplied the text.
            j.value("Desc", r->getRawDesc());
            j.value("CurExp", r->getCurExp());
            j.value("MaxExp", r->getMaxExp());
            j.value("Type", r->getType());
            j.value("Got", r->getGot());
            j.value("BirdId", r->getBirdId());
            j.value("NumType", r->getNumType());
            j.endObject();
        }
    }
    j.endArray();
}

} // namespace

// Matches the whole name, case included. A new kind has to be added here, in the text returned by
// kinds() and in the chain of run.
bool DataDumper::isKind(const std::string& kind) {
    for (const char* k : {"global", "patterns", "infpatterns", "stages", "monsters", "rogueitems", "rpgexp",
                          "achievements", "instructions"}) {
        if (kind == k) {
            return true;
        }
    }
    return false;
}

// An unknown kind matches no branch, leaves the JSON empty and still returns 0, so callers need to
// ask isKind first. Loading problems do not change the status either.
int DataDumper::run(const std::string& kind, const std::string& root, const std::string& language,
                    bool verbose) {
    DataSession session(root, language, verbose);
    // Fetched after the session is built, because the session's constructor purges GlobalData and
    // sets up the instance used from then on.
    GlobalData* g = GlobalData::shareGlobalData();
    JsonWriter j;
    // The global file gives the number of pattern files, so it is read for every kind.
    session.loadGlobal();
    if (kind == "global") {
        dumpGlobal(j);
    } else if (kind == "patterns") {
        session.loadPatterns();
        dumpPattens(j, g->getPattens());
    } else if (kind == "infpatterns") {
        session.loadInfPatterns();
        dumpPattens(j, g->getInfPattens());
    } else if (kind == "stages") {
        session.loadStages();
        dumpStages(j);
    } else if (kind == "monsters") {
        // Monsters, like achievements and instructions, have no load step of their own here;
        // loadGlobal above is the only one run for them.
        dumpMonsters(j);
    } else if (kind == "rogueitems") {
        session.loadRogueItems();
        dumpRogueItems(j);
    } else if (kind == "rpgexp") {
        session.loadRpgs();
        dumpRpgs(j);
    } else if (kind == "achievements") {
        dumpAchievements(j);
    } else if (kind == "instructions") {
        dumpInstructions(j);
    }
    // Problems go to the error stream so that standard output carries nothing but the JSON and can
    // be piped into another program.
    for (const DataReport::Entry& e : session.report().entries()) {
        std::fprintf(stderr, "%s\n", e.text().c_str());
    }
    // fputs prints the text as it is, whereas printf would treat a per cent sign inside a record
    // as a conversion.
    std::fputs(j.text().c_str(), stdout);
    return 0;
}
