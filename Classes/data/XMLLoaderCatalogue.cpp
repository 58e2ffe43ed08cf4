/*
 * Fills three catalogues held by GlobalData, for monsters, achievements and instructions, from one
 * XML document each. The loaders run the same course: open the file and return at once if that
 * fails, check the root name, create the catalogue if it is missing, then walk the sibling
 * records. A value is set on a record only when its read call succeeded; otherwise the record
 * keeps what create() gave it. Problems are reported on the DataFile with a line number, and
 * loading carries on. Monsters and achievements go into lists that keep duplicates, instructions
 * into a map keyed by id.
 */
#include "core/GlobalData.h"
#include "core/RpgRegistry.h"
#include "data/AchievementDto.h"
#include "data/DataFile.h"
#include "data/InstructionDto.h"
#include "data/MonsterDto.h"
#include "data/XMLLoader.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>

using tinyxml2::XMLElement;

void XMLLoader::loadMonsterData() {
    constexpr const char* kFile = "data/Monster_Data.xml";
    eng::logDebug("Loading... %s", kFile);
    DataFile file(kFile, language_, report_);
    if (!openFile(file)) {
        return;
    }
    file.checkRoot("Monsters");
    auto& monsters = GlobalData::shareGlobalData()->monsterCatalogue().createIfMissing();
    // Covers this call only: ids already in the catalogue from an earlier load are not compared.
    std::set<std::string> seen;
    for (const XMLElement* r = file.firstRecord("Monster"); r; r = r->NextSiblingElement("Monster")) {
        MonsterDto* m = MonsterDto::create();
        // The record joins the list before its fields are read, so a monster with a missing id or
        // a bad number still takes a place in it.
        monsters.emplace_back(m);
        if (const char* id = file.text(r, "Id", DataFile::Required)) {
            m->setId(id);
            if (std::strlen(id) > 1) {
                file.warning(r->GetLineNum(), "monster id '%s' is more than one character; '%s' is kept", id,
                             m->getId());
            }
            // Compares the id as stored, not as written in the file. If setId keeps one character,
            // "AB" and "AC" both end up as "A" and the second is reported as a duplicate.
            if (!seen.insert(m->getId()).second) {
                file.error(r->GetLineNum(), "monster '%s': duplicate id; the first one is used", m->getId());
            }
        }
        int v = 0;
        if (file.readInt(r, "Body", DataFile::Required, {0, INT_MAX}, v)) {
            m->setBody(v);
        }
        if (file.readInt(r, "Hp", DataFile::Required, {0, INT_MAX}, v)) {
            m->setHp(v);
        }
        eng::logDebug("Monster:[%s][%d][%d]", m->getId(), m->getBody(), m->getHp());
    }
}

void XMLLoader::loadAchievementData() {
    constexpr const char* kFile = "data/Achievement_Data.xml";
    eng::logDebug("Loading... %s", kFile);
    DataFile file(kFile, language_, report_);
    if (!openFile(file)) {
        return;
    }
    file.checkRoot("Achievements");
    auto& achievements = GlobalData::shareGlobalData()->achievementCatalogue().createIfMissing();
    std::set<std::pair<std::string, int>> seen;
    for (const XMLElement* r = file.firstRecord("Achievement"); r; r = r->NextSiblingElement("Achievement")) {
        AchievementDto* a = AchievementDto::create();
        achievements.emplace_back(a);
        if (const char* id = file.text(r, "Id", DataFile::Required)) {
            a->setId(id);
            file.noteTruncation(r->GetLineNum(), "Id", id, a->getId());
            // The id is the tail of a save id: an achievement "X" needs a counter "RPG_EXP_X". The
            // stored id is used, so a shortened one is checked in the form the game will hold.
            std::string counter = std::string("RPG_EXP_") + a->getId();
            if (RpgRegistry::typeOfSaveId(counter) == 0) {
                file.error(r->GetLineNum(), "achievement '%s': there is no experience counter %s", a->getId(),
                           counter.c_str());
            }
        }
        int v = 0;
        if (file.readInt(r, "Line", DataFile::Required, {0, INT_MAX}, v)) {
            a->setLine(v);
        }
        if (file.readInt(r, "Reward", DataFile::Required, {0, INT_MAX}, v)) {
            a->setReward(v);
        }
        if (file.readInt(r, "Type", DataFile::Required, v)) {
            // Another value is reported but still stored. Taking the line number relies on a
            // successful read meaning that <Type> is there.
            if (v != 0 && v != 1) {
                file.error(r->FirstChildElement("Type")->GetLineNum(),
                           "achievement '%s': <Type> %d is neither 0 nor 1", a->getId(), v);
            }
            a->setType(v);
        }
        if (file.readInt(r, "Level", DataFile::Required, v)) {
            a->setLevel(v);
        }
        if (const char* desc = file.localized(r, "Desc", DataFile::Required)) {
            a->setDesc(desc);
            file.noteTruncation(r->GetLineNum(), "Desc", desc, a->getDesc());
        }
        // Has to wait until the level is read, because the key is the pair: one id with levels 1
        // and 2 is two achievements, the same id twice with level 1 is a duplicate. Records
        // without an id are left out of the comparison.
        if (*a->getId() != '\0' && !seen.insert({a->getId(), a->getLevel()}).second) {
            file.error(r->GetLineNum(), "achievement '%s' level %d: duplicate", a->getId(), a->getLevel());
        }
    }
}

void XMLLoader::loadInstructionData() {
    // Read first of all, before the loading text exists; no "Loading..." line for it.
    DataFile file("material/instructions/i_data.xml", language_, report_);
    if (!openFile(file)) {
        return;
    }
    file.checkRoot("Instructions");
    auto& instructions = GlobalData::shareGlobalData()->instructionCatalogue().createIfMissing();
    for (const XMLElement* r = file.firstRecord("Instruction"); r; r = r->NextSiblingElement("Instruction")) {
        // Held by a RefPtr from the start, since a record without an id is dropped before any
        // catalogue owns it.
        eng::RefPtr<InstructionDto> in = InstructionDto::create();
        const char* id = file.text(r, "ID", DataFile::Optional);
        if (id == nullptr || *id == '\0') {
            file.error(r->GetLineNum(), "required element <ID> is missing in <Instruction>; it is skipped");
            continue;
        }
        in->setId(id);
        file.noteTruncation(r->GetLineNum(), "ID", id, in->getId());
        // Must come before the assignment below, after which the id would be found every time.
        if (instructions.count(in->getId()) != 0) {
            file.error(r->GetLineNum(), "instruction '%s': duplicate id; this one replaces the earlier one",
                       in->getId());
        }
        // The map and `in` point to the same object, so the fields set from here on reach the
        // catalogue entry too.
        instructions[in->getId()] = in;
        if (const char* img = file.text(r, "Img", DataFile::Optional)) {
            in->setImg(img);
            file.noteTruncation(r->GetLineNum(), "Img", img, in->getImg());
        }
        // The data tool checks the picture; in play a missing one is reported when it is shown, so
        // start-up does not look for sixty files it may never need.
        std::string picture = std::string("material/instructions/") + in->getImg();
        if (report_ != nullptr && !eng::FileUtils::getInstance()->isFileExist(picture)) {
            file.warning(r->GetLineNum(), "instruction '%s': the picture %s is not there", in->getId(),
                         picture.c_str());
        }
        if (const char* desc = file.localized(r, "Description", DataFile::Optional)) {
            in->setDescription(desc);
            file.noteTruncation(r->GetLineNum(), "Description", desc, in->getDescription());
        }
        int v = 0;
        if (file.readInt(r, "ShowType", DataFile::Optional, {0, 2}, v)) {
            in->setShowType(v);
        }
        if (file.readInt(r, "ShowMax", DataFile::Optional, {0, INT_MAX}, v)) {
            in->setShowMax(v);
        }
        if (file.readInt(r, "OldMan", DataFile::Optional, {0, INT_MAX}, v)) {
            in->setOldMan(v);
        }
        // Any number other than 0 counts as true, so 2 has the same effect as 1.
        if (file.readInt(r, "Comfirm", DataFile::Optional, v)) {
            in->setConfirm(v != 0);
        }
    }
}
