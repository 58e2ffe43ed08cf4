#pragma once

#include "data/DataFile.h"
#include "data/DataReport.h"
#include "data/FloorParser.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>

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

    // Problems also go to this report while it is set (not owned; null to stop). Without one they
    // are only counted, for summary().
    void setReport(DataReport* report);
    DataReport* getReport() const { return report_ == &counted_ ? nullptr : report_; }

    // The numbers of numbered files are written with four digits: no count goes past this.
    static constexpr int kMaxFileNumber = 9999;
    // Reads the numbered files `first` to `last` (at most kMaxFileNumber) through `load`, which
    // returns false for a file that is not there. The absent ones are one warning against the
    // count `countElement` of the global data file, however many they are. Returns how many files
    // were there, which numberedFound() tells later.
    int loadNumbered(const char* format, int first, int last, const char* countElement,
                     const std::function<bool(int)>& load);
    // The files found by the last loadNumbered of that count; -1 before the first.
    int numberedFound(const char* countElement) const;
    // Opens a data file for a loader and remembers whether it could be read (see unreadable()).
    bool openFile(DataFile& file, DataFile::Absent absent = DataFile::Absent::Error);
    // Why the file of that name could not be read the last time a loader opened it: one line
    // naming it ("data/Global_Data.xml: file not found"); "" when it was read or never tried.
    std::string unreadable(const std::string& name) const;

    // One line for the problems met since the last call, when there were any ("3 data errors, see
    // --log debug or tweebloom-data check"); the lines of their own are on the debug log.
    void summary();

    // "data/Global_Data.xml": the texts, tunables, waves, groups and star awards of GlobalData.
    void loadGlobalData();
    // "data/Stair_Patten_%04d.xml", or "data/Inf_Stair_Patten_%04d.xml" when endless: appends to the
    // ordinary or the endless patterns (and an endless one to the levelset of its level).
    // "InPatten" floors copy ordinary patterns, so those must be loaded first. False when the file
    // is not there; only endless file 0 (the shops, bosses and final stages) is reported as such,
    // as the others are counted by loadNumbered.
    bool loadPattenData(int number, bool endless);
    // "data/Stage_%04d.xml": appends one stage to the stage catalogue; its patterns are ordinary
    // patterns, so those must be loaded first. A missing file adds nothing; false when the file is
    // not there (loadNumbered counts those).
    bool loadStageData(int number);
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
    DataReport counted_{false};
    DataReport* report_ = &counted_; // not owned
    size_t summarisedErrors_ = 0;    // of report_, when summary() last ran
    size_t summarisedWarnings_ = 0;
    std::map<std::string, std::string> unreadable_;
    std::map<std::string, int> countLines_; // the global file's line of each count element
    std::map<std::string, int> numberedFound_;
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
