/*
 * Loads the data once per language in a fresh DataSession, prints what its report holds and
 * derives the exit status from the error count. The set of printed lines outlives the sessions, so
 * a problem worded alike in several languages is printed and counted once.
 */
#include "DataChecker.h"

#include "DataSession.h"

#include "core/GlobalData.h"
#include "data/DataRequirements.h"

#include <cstdio>
#include <set>

int DataChecker::run(const std::string& root, const std::vector<std::string>& languages, bool verbose) {
    std::set<std::string> printed;
    size_t errors = 0;
    size_t warnings = 0;
    for (const std::string& language : languages) {
        DataSession session(root, language, verbose);
        session.loadGlobal();
        session.loadRogueItems();
        session.loadRpgs();
        session.loadInfPatterns();
        session.loadStages();
        for (const DataReport::Entry& e : session.report().entries()) {
            std::string line = e.text();
            if (!printed.insert(line).second) {
                continue;
            }
            std::printf("%s\n", line.c_str());
            if (e.severity == DataReport::Severity::Error) {
                ++errors;
            } else {
                ++warnings;
            }
        }
        // What would keep the game from starting a mode, unless a line above says it already.
        for (int mode : {GlobalData::kPlayModeRogue, GlobalData::kPlayModeStage}) {
            std::string missing = DataRequirements::missingFor(mode);
            // Drops the last bracketed part before comparing, so "a: b (c)" is looked up as "a:
            // b". Without " (" rfind gives npos and the whole text is kept.
            std::string named = missing.substr(0, missing.rfind(" ("));
            // The insert comes last, so a message is recorded only when it is really going to be
            // printed.
            if (!missing.empty() && !printed.count(named) && printed.insert(missing).second) {
                std::printf("%s\n", missing.c_str());
                ++errors;
            }
        }
    }
    std::fprintf(stderr, "%s: %zu error(s), %zu warning(s)\n", root.c_str(), errors, warnings);
    return errors == 0 ? 0 : 1;
}
