/*
 * Turns the numbered pattern documents into PattenDto objects and puts them into the GlobalData
 * catalogues. loadPattenData picks the file and walks its records, readPatten fills one pattern,
 * and readFloor and readBossTargets add its rows and boss aims. Order between files matters:
 * monsters have to be loaded first if monster ids are to be checked, and a pattern has to be in
 * its catalogue before a floor can copy it. The scratch result, the log buffer and the id indexes
 * are loader members reused from call to call, so two loads must not run at the same time.
 */
#include "core/GlobalData.h"
#include "data/DataFile.h"
#include "data/FloorParser.h"
#include "data/MonsterDto.h"
#include "data/PattenDto.h"
#include "data/XMLLoader.h"

#include "engine/Log.h"

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

using tinyxml2::XMLElement;

namespace {

// True means either found or not possible to judge. Without that second case, a monster file that
// failed to load would turn each placed monster in the pattern files into a further error.
bool hasMonster(const char* id) {
    const RecordList<MonsterDto>* monsters = GlobalData::shareGlobalData()->getMonsters();
    if (monsters == nullptr || !XMLLoader::shareXMLLoader()->unreadable("data/Monster_Data.xml").empty()) {
        return true; // not loaded, so not for this loader to judge
    }
    for (const eng::RefPtr<MonsterDto>& m : *monsters) {
        if (std::strcmp(m->getId(), id) == 0) {
            return true;
        }
    }
    return false;
}

// A "Z" or "z" in the tail places the monster whose one-character id is the value digit of the
// same column.
void checkMonsters(DataFile& file, int line, const PattenDto* patten, const std::string& floor) {
    // Characters 10 to 13 are the tags of the four columns and 14 to 17 their value digits. With
    // "0Z00" as tags and "0300" as values, column 1 finds its Z at 11 and the id "3" at 15; the
    // messages count columns from 1 and call it column 2.
    for (size_t column = 0; column < 4; ++column) {
        size_t item = 10 + column;
        if (item >= floor.size() || (floor[item] != 'Z' && floor[item] != 'z')) {
            continue;
        }
        // A floor too short to have the value digit is treated like one with a 0 there. '0'
        // therefore stands for "no id" and cannot name a monster in this check.
        char id[2] = {item + 4 < floor.size() ? floor[item + 4] : '0', '\0'};
        if (id[0] == '0') {
            file.error(line, "pattern '%s': the monster of column %zu has no id", patten->getId(),
                       column + 1);
        } else if (!hasMonster(id)) {
            file.error(line, "pattern '%s': monster '%s' of column %zu is not in data/Monster_Data.xml",
                       patten->getId(), id, column + 1);
        }
    }
}

// `first` is the record's first <BossAttack>, null when it has none. A target names a row of the
// pattern (from 0) and a column (0 to 3) whose stair the boss aims at.
void readBossTargets(DataFile& file, const XMLElement* first, PattenDto* patten) {
    // Counts the rows stored so far, including those copied from other patterns. With no rows at
    // all, any position that has a comma is reported as out of range.
    const int rows = static_cast<int>(patten->getFloors().size());
    // Numbers the <BossAttack> blocks from 0 and ends up as their count, which is stored at the
    // end; a null `first` gives 0. `seq` starts again at 0 in each block.
    int style = 0;
    for (const XMLElement* attack = first; attack;
         attack = attack->NextSiblingElement("BossAttack"), ++style) {
        int seq = 0;
        for (const XMLElement* pos = attack->FirstChildElement("Pos"); pos;
             pos = pos->NextSiblingElement("Pos"), ++seq) {
            std::string text = DataFile::textOf(pos);
            size_t comma = text.find(',');
            if (comma == std::string::npos) {
                file.error(pos->GetLineNum(),
                           "pattern '%s': <Pos> '%s' is not two numbers separated by a comma",
                           patten->getId(), text.c_str());
            }
            CommonDto* target = CommonDto::create();
            // For "2,1" this gives row 2 and column 1. Without a comma the position is npos, so
            // substr() takes the whole text as the row, and the column is set to 0 below.
            std::string x = text.substr(0, comma);
            std::string y = comma == std::string::npos ? "" : text.substr(comma + 1);
            target->setIntValue1(file.toInt(x.c_str(), pos->GetLineNum(), "Pos"));
            target->setIntValue2(
                comma == std::string::npos ? 0 : file.toInt(y.c_str(), pos->GetLineNum(), "Pos"));
            target->setIntValue3(style);
            target->setIntValue4(seq);
            // A text without a comma has been reported already, so the range test is left out to
            // avoid a second message for the same fault.
            if (comma != std::string::npos && (target->getIntValue1() < 0 || target->getIntValue1() >= rows ||
                                               target->getIntValue2() < 0 || target->getIntValue2() > 3)) {
                file.error(pos->GetLineNum(),
                           "pattern '%s': <Pos> %d,%d is not a row (0 to %d) and a column (0 to 3) of the "
                           "pattern; the boss cannot aim there",
                           patten->getId(), target->getIntValue1(), target->getIntValue2(), rows - 1);
            }
            // Reported targets are added as well, so the sequence numbers match the <Pos>
            // positions in the file.
            patten->addBossTarget(target);
            eng::logDebug("patten[%s]->addBossTarget(id=%d, seq=%d, pos=%s)", patten->getId(), style, seq,
                          text.c_str());
        }
    }
    patten->setBossStyleNum(style);
}

} // namespace

// Looks an id up in an index that is brought up to date on demand, which spares a walk through the
// whole list for each new pattern. Ordinary and endless patterns have separate indexes, so the
// same id may appear once in each.
bool XMLLoader::hasPattenId(bool endless, const char* id) {
    GlobalData* g = GlobalData::shareGlobalData();
    const RecordCatalogue<PattenDto>& catalogue = endless ? g->infPattenCatalogue() : g->pattenCatalogue();
    PattenIds& index = pattenIds_[endless ? 1 : 0];
    if (!catalogue.exists()) {
        return false;
    }
    const RecordList<PattenDto>& list = *catalogue.get();
    // A new generation or a list shorter than what was indexed means the old ids no longer apply,
    // and the index starts again from nothing. An entry replaced in place within one generation
    // would go unnoticed, so the lists should only be appended to.
    if (index.generation != catalogue.generation() || index.indexed > list.size()) {
        index.generation = catalogue.generation();
        index.indexed = 0;
        index.ids.clear();
    }
    // Adds just the entries that came in since the last call: with 40 indexed and 41 in the list,
    // one id is inserted.
    for (; index.indexed < list.size(); ++index.indexed) {
        index.ids.insert(list[index.indexed]->getId());
    }
    return index.ids.count(id) != 0;
}

void XMLLoader::readFloor(DataFile& file, const XMLElement* floor, PattenDto* patten) {
    GlobalData* g = GlobalData::shareGlobalData();
    // A floor is either a set of references or a row of its own. As soon as there is one
    // <InPatten>, the floor's own text is not parsed.
    if (const XMLElement* ref = floor->FirstChildElement("InPatten")) {
        for (; ref; ref = ref->NextSiblingElement("InPatten")) {
            const char* id = DataFile::textOf(ref);
            PattenDto* source = g->getPattenById(id);
            if (source == nullptr) {
                file.error(ref->GetLineNum(),
                           "pattern '%s': <InPatten> '%s' is not an ordinary pattern; skipped",
                           patten->getId(), id);
                // An unknown id loses only its own rows; the remaining references are still
                // copied.
                continue;
            }
            for (const eng::RefPtr<FloorDto>& f : source->getFloors()) {
                // Each row gets a new object, so the two patterns do not share one and a later
                // change to a row stays in its own pattern. Only rows are copied: the source's
                // engage flag, boss targets and must-have items are not taken over.
                FloorDto* copy = FloorDto::create();
                copy->setFloorPatten(f->getFloorPatten());
                copy->setStairSpeed(f->getStairSpeed());
                patten->addFloor(copy);
                eng::logDebug("patten[%s]->addFloor-InPatten-(%s)", patten->getId(), copy->getFloorPatten());
                eng::logDebug("patten[%s]->addFloor-InPatten_Speed-(%s)", patten->getId(),
                              copy->getStairSpeed());
            }
        }
        return;
    }
    const char* text = DataFile::textOf(floor);
    // A reference to the loader's scratch result, whose contents last only until the next floor is
    // parsed.
    FloorParser::Result& r = floorScratch_;
    FloorParser::parse(text, r);
    // A rejected floor adds no row, so the rows after it move up by one. If the third of five is
    // rejected, the old fourth is row 2 for boss targets, which count from 0.
    if (!r.ok) {
        file.error(floor->GetLineNum(), "pattern '%s': <Floor> '%s' has %d bars, at least %d needed; skipped",
                   patten->getId(), text, r.bars, FloorParser::kMinBars);
        return;
    }
    // Unlike too few bars, problems and notes do not cost the pattern its row: they are reported
    // and the floor is added below.
    for (const std::string& problem : r.problems) {
        file.error(floor->GetLineNum(), "pattern '%s': %s in <Floor> '%s'", patten->getId(), problem.c_str(),
                   text);
    }
    for (const std::string& note : r.notes) {
        file.warning(floor->GetLineNum(), "pattern '%s': %s in <Floor> '%s'", patten->getId(), note.c_str(),
                     text);
    }
    checkMonsters(file, floor->GetLineNum(), patten, r.floor);
    // Only ever switched on, so one such floor marks the whole pattern and later floors do not
    // undo it.
    if (r.engage) {
        patten->setEngage(true);
    }
    FloorDto* f = FloorDto::create();
    f->setFloorPatten(std::string_view(r.floor));
    f->setStairSpeed(std::string_view(r.speed));
    // Two debug lines for every floor of every pattern file: put together in one reused buffer,
    // and only when they are shown.
    if (eng::isLogged(eng::LogLevel::Debug)) {
        const std::string_view id = patten->getId();
        std::string& line = logBuffer_;
        line.assign("patten[").append(id).append("]->addFloor(").append(r.floor).append(")");
        eng::logLine(line, eng::LogLevel::Debug);
        line.assign("patten[").append(id).append("]->addFloor-StairSpeed(").append(r.speed).append(")");
        eng::logLine(line, eng::LogLevel::Debug);
    }
    patten->addFloor(f);
}

// Fills `patten` from one record and returns false when the caller must drop it, which happens for
// a missing id or a level out of range. By then some fields may be set already, so a refused
// pattern must not be put into a catalogue. Other problems are reported and the pattern is kept.
bool XMLLoader::readPatten(DataFile& file, const XMLElement* record, PattenDto* patten, bool endless) {
    enum Field { kId, kLine, kSwallow, kLevel, kLvTag, kDropNpc, kBirdId, kMusthave, kLockId, kFloor, kBoss };
    // Must keep the order of the Field enumerators, because the result is indexed with them. A
    // name added to one list only would shift the fields after it.
    static constexpr std::string_view kNames[] = {"Id",     "Line",    "Swallow",   "Level",
                                                  "LvTag",  "DropNPC", "BirdID",    "Musthave",
                                                  "LockId", "Floor",   "BossAttack"};
    const auto field = DataFile::firstChildren(record, kNames);

    const char* id = file.text(record, field[kId], "Id", DataFile::Optional);
    if (id == nullptr || *id == '\0') {
        file.error(record->GetLineNum(),
                   "required element <Id> is missing in <Patten>; the pattern is skipped");
        return false;
    }
    patten->setId(id);
    file.noteTruncation(record->GetLineNum(), "Id", id, patten->getId());
    // Runs before the pattern joins the catalogue, so it cannot find itself. A duplicate is
    // reported but still read and added.
    if (hasPattenId(endless, patten->getId())) {
        file.error(record->GetLineNum(), "pattern '%s': duplicate id; the first one is used",
                   patten->getId());
    }

    int v = 0;
    if (file.readInt(record, field[kLine], "Line", DataFile::Optional, {0, INT_MAX}, v)) {
        patten->setLine(v);
    }
    if (file.readInt(record, field[kSwallow], "Swallow", DataFile::Optional, v)) {
        patten->setSwallow(v);
    }
    if (file.readInt(record, field[kLevel], "Level", DataFile::Optional, v)) {
        // The level is later turned into an index for the levelset catalogues, hence the strict
        // range. The element may be left out, but a 0 written in the file is refused.
        if (v < 1 || v > GlobalData::kLevelsetCount) {
            file.error(field[kLevel]->GetLineNum(),
                       "pattern '%s': <Level> %d is outside 1 to %d; the pattern is skipped", patten->getId(),
                       v, GlobalData::kLevelsetCount);
            return false;
        }
        patten->setLevel(v);
    }
    if (const char* t = file.text(record, field[kLvTag], "LvTag", DataFile::Optional)) {
        patten->setLvTag(t);
        file.noteTruncation(record->GetLineNum(), "LvTag", t, patten->getLvTag());
    }
    if (file.readInt(record, field[kDropNpc], "DropNPC", DataFile::Optional, v)) {
        patten->setDropNpc(v);
    }
    if (file.readInt(record, field[kBirdId], "BirdID", DataFile::Optional, v)) {
        patten->setBirdId(v);
    }
    if (const XMLElement* must = field[kMusthave]) {
        for (const XMLElement* item = must->FirstChildElement("Item"); item;
             item = item->NextSiblingElement("Item")) {
            const char* name = DataFile::textOf(item);
            int type = GlobalData::getRougeItemTypeByName(name);
            eng::logDebug("[PattenDto][%s]::addMustHaveItem(%s = %d)", patten->getId(), name, type);
            // getRougeItemTypeByName() answering 0 is taken to mean an unknown name, so no item of
            // type 0 gets into the list.
            if (type == 0) {
                file.error(item->GetLineNum(), "pattern '%s': unknown rogue item '%s'; skipped",
                           patten->getId(), name);
                continue;
            }
            patten->addMustHave(NumberDto::create(type));
        }
    }
    if (file.readInt(record, field[kLockId], "LockId", DataFile::Optional, v)) {
        patten->setLockId(v);
    }
    for (const XMLElement* floor = field[kFloor]; floor; floor = floor->NextSiblingElement("Floor")) {
        readFloor(file, floor, patten);
    }
    // Has to follow the floor loop, since targets are checked against the rows the pattern has by
    // then.
    readBossTargets(file, field[kBoss], patten);
    return true;
}

// Returns false only when the numbered file is absent. A file that is there but cannot be opened
// properly gives true, and so does one whose records were all skipped. Number 7 leads to
// data/Stair_Patten_0007.xml, or to data/Inf_Stair_Patten_0007.xml for endless play.
bool XMLLoader::loadPattenData(int number, bool endless) {
    std::string name =
        numberedName(endless ? "data/Inf_Stair_Patten_%04d.xml" : "data/Stair_Patten_%04d.xml", number);
    eng::logDebug("Loading... %s", name.c_str());
    DataFile file(name, language_, report_);
    // Endless file 0 holds the shops, the boss arenas and the final stages of rogue play.
    if (!openFile(file, endless && number == 0 ? DataFile::Absent::Error : DataFile::Absent::Quiet)) {
        return !file.wasAbsent();
    }
    file.checkRoot("Patterns");
    GlobalData* g = GlobalData::shareGlobalData();
    for (const XMLElement* record = file.firstRecord("Patten"); record;
         record = record->NextSiblingElement("Patten")) {
        // The pattern joins its catalogue once it is whole, so a floor cannot copy the pattern it
        // is part of.
        eng::RefPtr<PattenDto> patten = PattenDto::create();
        if (!readPatten(file, record, patten, endless)) {
            continue;
        }
        if (endless) {
            g->infPattenCatalogue().createIfMissing().emplace_back(patten);
            // A pattern with a level is in two lists that share the same object. Levels start at 1
            // and catalogues at 0, so level 3 goes to catalogue 2, and the test keeps a pattern
            // without a positive level from giving a negative index.
            if (patten->getLevel() > 0) {
                g->levelsetCatalogue(patten->getLevel() - 1)->createIfMissing().emplace_back(patten);
            }
        } else {
            // Added record by record, so the duplicate check for the next record already takes
            // this one into account.
            g->pattenCatalogue().createIfMissing().emplace_back(patten);
        }
    }
    return true;
}
