#pragma once

#include "data/DataReport.h"

#include <string>

// Loads the data files of one resource root the way the game does, in one language, with every
// problem collected in a report. The game's log lines are kept quiet while the session lives.
class DataSession {
public:
    DataSession(const std::string& root, const std::string& language, bool verbose);
    ~DataSession();
    DataSession(const DataSession&) = delete;
    DataSession& operator=(const DataSession&) = delete;

    // The title's loads: instructions, global data, monsters and achievements.
    void loadGlobal();
    // Ordinary patterns, then the endless ones with their levelsets.
    void loadPatterns();
    void loadInfPatterns();
    // The stage files (after the ordinary patterns they lay).
    void loadStages();
    // The rogue item registry and the experience records, decorated from their files.
    void loadRogueItems();
    void loadRpgs();

    const DataReport& report() const { return report_; }

private:
    DataReport report_;
    bool quiet_;
};
