/*
 * Reads the single document of global settings into the GlobalData singleton. loadGlobalData opens
 * it and hands the same DataFile and root to one helper after another, for texts, waves, file
 * counts, skill cooldowns, bird state, and groups and stars. The helpers look elements up by name
 * below the root, so the order inside the file matters only among siblings of one name, such as
 * <Wave> or <Skill>. Results go straight to GlobalData; readCounts also notes line numbers in a
 * map the loader keeps. A problem in one part is reported and does not stop the parts after it.
 */
#include "core/GlobalData.h"
#include "data/DataFile.h"
#include "data/XMLLoader.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <climits>
#include <map>
#include <string>
#include <string_view>

using tinyxml2::XMLElement;

namespace {

constexpr const char* kGlobalFile = "data/Global_Data.xml";

// Ties an element name to the GlobalData setter that stores its text and the getter that reads it
// back. The getter is there so that the stored text can be compared with the one in the file.
// Adding a text means adding a row, with no new reading code.
struct TextField {
    const char* element;
    DataFile::Need need;
    bool emptyAllowed;
    void (GlobalData::*set)(const char*);
    const char* (GlobalData::*get)() const;
};

// In the order the file's texts are read; the counts, optional texts and containers follow.
const TextField kTexts[] = {
    {"Loading", DataFile::Required, false, &GlobalData::setLoading, &GlobalData::getLoading},
    {"NewRecord", DataFile::Required, false, &GlobalData::setNewRecord, &GlobalData::getNewRecord},
    {"ToBest", DataFile::Required, true, &GlobalData::setToBest, &GlobalData::getToBest},
    {"ToBestTail", DataFile::Required, false, &GlobalData::setToBestTail, &GlobalData::getToBestTail},
    {"LocalAbility", DataFile::Required, false, &GlobalData::setLocalAbility, &GlobalData::getLocalAbility},
    {"LocalForever", DataFile::Required, false, &GlobalData::setLocalForever, &GlobalData::getLocalForever},
    {"LocalUnlocked", DataFile::Required, false, &GlobalData::setLocalUnlocked,
     &GlobalData::getLocalUnlocked},
    {"LocalCollect", DataFile::Required, false, &GlobalData::setLocalCollect, &GlobalData::getLocalCollect},
    {"LocalRevive", DataFile::Required, false, &GlobalData::setLocalRevive, &GlobalData::getLocalRevive},
    {"LocalMissed", DataFile::Required, false, &GlobalData::setLocalMissed, &GlobalData::getLocalMissed},
    {"LocalGameover", DataFile::Required, false, &GlobalData::setLocalGameover,
     &GlobalData::getLocalGameover},
    {"LocalReviveTitle", DataFile::Required, false, &GlobalData::setLocalReviveTitle,
     &GlobalData::getLocalReviveTitle},
    {"LocalReviveNotification", DataFile::Required, false, &GlobalData::setLocalReviveNotification,
     &GlobalData::getLocalReviveNotification},
    {"LocalGetReward", DataFile::Required, false, &GlobalData::setLocalGetReward,
     &GlobalData::getLocalGetReward},
    {"LocalGetStars", DataFile::Required, false, &GlobalData::setLocalGetStars,
     &GlobalData::getLocalGetStars},
    {"LocalReward", DataFile::Required, false, &GlobalData::setLocalReward, &GlobalData::getLocalReward},
    {"LocalFirstBlood", DataFile::Required, false, &GlobalData::setLocalFirstBlood,
     &GlobalData::getLocalFirstBlood},
    {"LocalSelectHero", DataFile::Required, false, &GlobalData::setLocalSelectHero,
     &GlobalData::getLocalSelectHero},
};

// Each row here is optional and may be empty, while the table above is required throughout and
// accepts an empty text only for ToBest.
const TextField kOptionalTexts[] = {
    {"LocalOK", DataFile::Optional, true, &GlobalData::setLocalOK, &GlobalData::getLocalOK},
    {"LocalNotOK", DataFile::Optional, true, &GlobalData::setLocalNotOK, &GlobalData::getLocalNotOK},
    {"LocalTips", DataFile::Optional, true, &GlobalData::setLocalTips, &GlobalData::getLocalTips},
    {"LocalQuit", DataFile::Optional, true, &GlobalData::setLocalQuit, &GlobalData::getLocalQuit},
    {"LocalContinue", DataFile::Optional, true, &GlobalData::setLocalContinue, &GlobalData::getLocalContinue},
    {"LocalStageClear", DataFile::Optional, true, &GlobalData::setLocalStageClear,
     &GlobalData::getLocalStageClear},
};

// Serves both tables, which is why the length is passed in: an array handed over as a pointer no
// longer knows its size. When localized() gives null, the setter is not called and GlobalData
// keeps the value it had.
void readTexts(DataFile& file, const XMLElement* root, const TextField* fields, size_t count) {
    GlobalData* g = GlobalData::shareGlobalData();
    for (size_t i = 0; i < count; ++i) {
        const TextField& f = fields[i];
        if (const char* t = file.localized(root, f.element, f.need, f.emptyAllowed)) {
            (g->*f.set)(t);
            // Reads the text back through the getter, so a setter that shortens it shows up as a
            // difference from `t`. The element is looked up again only for its line number.
            file.noteTruncation(root->FirstChildElement(f.element)->GetLineNum(), f.element, t,
                                (g->*f.get)());
        }
    }
}

// A wave is a bar-separated list of levelset numbers; pieces that are not numbers are stored as 0
// (by the wave table's own rules), so they are worth a line here. Only the first pieces are used,
// and only they are looked at, however long the list.
void checkWave(DataFile& file, const XMLElement* wave) {
    std::string_view text = DataFile::textOf(wave);
    size_t start = 0;
    int count = 0;
    // The test is "not greater", so that a text ending in a bar gets one last turn with an empty
    // piece, and an empty text gets one turn as well. For "2||5|" the starts are 0, 2, 3 and 5,
    // the pieces "2", "", "5" and "", and the count ends at 2. substr() accepts a start equal to
    // the size but throws beyond it.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        std::string_view piece =
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        // Only a piece with nothing at all is skipped; blanks count as a level of 0.
        if (!piece.empty()) {
            // Pieces past the limit are still counted below, so the warning can give the full
            // number of levels.
            if (count < GlobalData::kWaveColumns) {
                std::string level(piece);
                XMLLoader::trim(level);
                int v = file.toInt(level.c_str(), wave->GetLineNum(), "Wave");
                // The piece number in the message counts only pieces that are not empty: in "2||5"
                // the 5 is piece 2.
                if (v < 1 || v > GlobalData::kLevelsetCount) {
                    file.error(wave->GetLineNum(),
                               "<Wave> level %d (piece %d) is outside 1 to %d: there is no such levelset", v,
                               count + 1, GlobalData::kLevelsetCount);
                }
            }
            ++count;
        }
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    if (count == 0) {
        file.error(wave->GetLineNum(), "<Wave> has no levels");
    } else if (count > GlobalData::kWaveColumns) {
        file.warning(wave->GetLineNum(), "<Wave> has %d levels; only the first %d are used", count,
                     GlobalData::kWaveColumns);
    }
}

// A file without <StageWave> is accepted silently and sets no waves. Only the first <StageWave> is
// looked at.
void readWaves(DataFile& file, const XMLElement* root) {
    const XMLElement* waves = root->FirstChildElement("StageWave");
    if (waves == nullptr) {
        return;
    }
    int row = 0;
    for (const XMLElement* w = waves->FirstChildElement("Wave"); w;
         w = w->NextSiblingElement("Wave"), ++row) {
        // Rows count from 0, so the last one used is kWaveRows - 1.
        if (row >= GlobalData::kWaveRows) {
            file.warning(w->GetLineNum(), "only %d <Wave> rows are used; this one is ignored",
                         GlobalData::kWaveRows);
            // Goes on instead of breaking off, so each surplus row gets a warning with its own
            // line.
            continue;
        }
        // checkWave only reports. The text is passed on unchanged in the next line, whatever was
        // found in it.
        checkWave(file, w);
        GlobalData::shareGlobalData()->setStageWave(row, DataFile::textOf(w));
    }
}

// The counts name numbered files, whose names hold four digits.
void readCounts(DataFile& file, const XMLElement* root, std::map<std::string, int>& lines) {
    GlobalData* g = GlobalData::shareGlobalData();
    const DataFile::IntRange kFiles{0, XMLLoader::kMaxFileNumber, true};
    const struct {
        const char* element;
        void (GlobalData::*set)(int);
    } kCounts[] = {
        {"StageNum", &GlobalData::setStageNum},
        {"PattenNum", &GlobalData::setPattenNum},
        {"InfPattenNum", &GlobalData::setInfPattenNum},
    };
    for (const auto& count : kCounts) {
        const XMLElement* e = root->FirstChildElement(count.element);
        // Noted before the value is read, so there is an entry even when the count is missing or
        // unusable. A missing element is given the root's line.
        lines[count.element] = e ? e->GetLineNum() : root->GetLineNum();
        int v = 0;
        if (file.readInt(root, e, count.element, DataFile::Required, kFiles, v)) {
            (g->*count.set)(v);
        }
    }
}

// Cooldowns are matched by position: the first <Skill> sets skill 1, the fifth sets skill 5, and a
// sixth is not looked at.
void readSkills(DataFile& file, const XMLElement* root) {
    void (GlobalData::*const setters[])(int) = {
        &GlobalData::setSkill1Cooldown, &GlobalData::setSkill2Cooldown, &GlobalData::setSkill3Cooldown,
        &GlobalData::setSkill4Cooldown, &GlobalData::setSkill5Cooldown};
    const XMLElement* skill = root->FirstChildElement("Skill");
    for (int i = 0; i < 5; ++i) {
        if (skill == nullptr) {
            file.error(root->GetLineNum(), "required element <Skill> number %d of 5 is missing", i + 1);
            // `skill` stays null from here on, so each remaining slot gets its own message. With
            // three <Skill> elements, numbers 4 and 5 are reported.
            continue;
        }
        int v = 0;
        if (file.readInt(skill, "CoolDownTime", DataFile::Required, {0, INT_MAX}, v)) {
            (GlobalData::shareGlobalData()->*setters[i])(v);
        }
        // Moves on even when the cooldown could not be read, so a bad second skill does not push
        // the third one's value into slot 2.
        skill = skill->NextSiblingElement("Skill");
    }
}

// A missing block gives one error instead of three, and none of the setters is called. `v` is
// shared by the three reads and used only after one has succeeded, so a value left from the
// previous read is not stored by mistake.
void readBirdState(DataFile& file, const XMLElement* root) {
    const XMLElement* state = root->FirstChildElement("BirdState");
    if (state == nullptr) {
        file.error(root->GetLineNum(), "required element <BirdState> is missing in <%s>", root->Name());
        return;
    }
    GlobalData* g = GlobalData::shareGlobalData();
    float v = 0;
    if (file.readFloat(state, "fat_bird_max_point", DataFile::Required, v)) {
        g->setFatBirdMaxPoint(v);
    }
    if (file.readFloat(state, "slim_bird_start_point", DataFile::Required, v)) {
        g->setSlimBirdStartPoint(v);
    }
    if (file.readFloat(state, "slim_bird_to_fat_point", DataFile::Required, v)) {
        g->setSlimBirdToFatPoint(v);
    }
}

void readGroupsAndStars(DataFile& file, const XMLElement* root) {
    GlobalData* g = GlobalData::shareGlobalData();
    for (const XMLElement* e = root->FirstChildElement("Group"); e; e = e->NextSiblingElement("Group")) {
        const char* nums = file.text(e, "Nums", DataFile::Required);
        const char* background = file.text(e, "Background", DataFile::Required);
        eng::logDebug("Group[%s, %s]", nums ? nums : "", background ? background : "");
        // A background that is not on disk only earns a warning; the group is added with that name
        // all the same.
        if (background != nullptr &&
            !eng::FileUtils::getInstance()->isFileExist(std::string("material/") + background)) {
            file.warning(e->GetLineNum(), "<Group>: the background material/%s is not there", background);
        }
        // Called once for each <Group>, with 0 or an empty name in place of a missing part.
        g->addGroup(nums ? file.toInt(nums, e->GetLineNum(), "Nums") : 0, background ? background : "");
    }
    for (const XMLElement* e = root->FirstChildElement("Star"); e; e = e->NextSiblingElement("Star")) {
        // Declared inside the loop and starting at 0, so values cannot carry over from the
        // previous star. The results of the two reads are not tested, and the award is added in
        // either case.
        int num = 0;
        int award = 0;
        file.readInt(e, "Num", DataFile::Required, {0, INT_MAX}, num);
        file.readInt(e, "Award", DataFile::Required, {0, INT_MAX}, award);
        g->addStarAward(num, award);
    }
}

} // namespace

void XMLLoader::loadGlobalData() {
    eng::logDebug("Loading... %s", kGlobalFile);
    DataFile file(kGlobalFile, language_, report_);
    if (!openFile(file)) {
        return;
    }
    file.checkRoot("GlobalData");
    const XMLElement* root = file.root();
    readTexts(file, root, kTexts, std::size(kTexts));
    readWaves(file, root);
    // countLines_ belongs to the loader, so the line numbers outlast `file`, which ends with this
    // function.
    readCounts(file, root, countLines_);
    readTexts(file, root, kOptionalTexts, std::size(kOptionalTexts));
    readSkills(file, root);
    readBirdState(file, root);
    readGroupsAndStars(file, root);
}
