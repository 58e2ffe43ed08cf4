#pragma once

#include <string>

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

    void loadGlobalData();
    void loadPattenData(int number, bool endless);
    void loadMonsterData();
    void loadRogueItemData();
    void loadRpgExpData();
    void loadAchievementData();
    void loadInstructionData();

    // Removes leading and trailing spaces, newlines, carriage returns and tabs, in place.
    static void trim(char* text);
    static void trim(std::string& text);
    // A numbered file name: the number written with at least four digits ("data/Stage_0007.xml").
    static std::string numberedName(const char* format, int number);

private:
    XMLLoader();

    bool readPatten(DataFile& file, const tinyxml2::XMLElement* record, PattenDto* patten, bool endless);
    void readFloor(DataFile& file, const tinyxml2::XMLElement* floor, PattenDto* patten);

    char language_[8] = {};
    DataReport* report_ = nullptr; // not owned
};
