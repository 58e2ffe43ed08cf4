#pragma once

#include "data/FloorParser.h"

#include <cstdint>
#include <string>
#include <unordered_set>

class DataReport;
class DataFile;
class PattenDto;
namespace tinyxml2 {
class XMLElement;
}

// Reads the game's XML data files into records and hands them to GlobalData. Files are found
// through the engine's search paths (an update directory first); a missing file leaves its
// catalogue empty. Every problem in a file is logged as "file:line: message" and the field, floor,
// pattern or record it concerns is skipped.
class XMLLoader {
public:
    static XMLLoader* shareXMLLoader();

    // The language whose texts the localized elements give; taken from GlobalData when the loader
    // is created. The data tool and tests pick another one.
    const char* getLanguage() const { return language_; }
    void setLanguage(const char* code);

    // Problems also go to this report while it is set (not owned; null to stop).
    void setReport(DataReport* report) { report_ = report; }
    DataReport* getReport() const { return report_; }

    // "data/Global_Data.xml": the texts, tunables, waves, groups and star awards of GlobalData.
    void loadGlobalData();
    // "data/Stair_Patten_%04d.xml", or "data/Inf_Stair_Patten_%04d.xml" when endless: appends to the
    // ordinary or the endless patterns (and an endless one to the levelset of its level).
    // "InPatten" floors copy ordinary patterns, so those must be loaded first.
    void loadPattenData(int number, bool endless);
    // "data/Stage_%04d.xml": appends one stage to the stage catalogue; its patterns are ordinary
    // patterns, so those must be loaded first. A missing file adds nothing.
    void loadStageData(int number);
    // "data/Monster_Data.xml" and "data/Achievement_Data.xml": append to their catalogues.
    void loadMonsterData();
    void loadAchievementData();
    // "data/Rogue_Item_Data.xml" and "data/Rpg_Exp_Data.xml": texts and prices for the records their
    // registries have built; names without a record are skipped.
    void loadRogueItemData();
    void loadRpgExpData();
    // "material/instructions/i_data.xml": the pop-ups, by id.
    void loadInstructionData();

    // Removes leading and trailing spaces, newlines, carriage returns and tabs, in place.
    static void trim(char* text);
    static void trim(std::string& text);
    // A numbered file name: the number written with at least four digits ("data/Stage_0007.xml").
    static std::string numberedName(const char* format, int number);

private:
    XMLLoader();

    bool readPatten(DataFile& file, const tinyxml2::XMLElement* record, PattenDto* patten, bool endless);
    // Whether the ordinary or endless catalogue already holds a pattern of that id.
    bool hasPattenId(bool endless, const char* id);
    void readFloor(DataFile& file, const tinyxml2::XMLElement* floor, PattenDto* patten);

    char language_[8] = {};
    DataReport* report_ = nullptr;     // not owned
    std::string logBuffer_;            // reused for the two log lines of every floor
    FloorParser::Result floorScratch_; // reused for every floor line

    // The ids of a pattern catalogue, brought up to date from the catalogue before each look-up, so
    // a duplicate id is found without comparing with every pattern read before.
    struct PattenIds {
        uint64_t generation = 0; // of the catalogue indexed
        size_t indexed = 0;
        std::unordered_set<std::string> ids;
    };
    PattenIds pattenIds_[2]; // ordinary, endless
};
