#pragma once

#include <string>

// `dump KIND DIR`: prints the records of one kind, as the game holds them after loading, as JSON.
// The field names are those of the records.
class DataDumper {
public:
    static bool isKind(const std::string& kind);
    static const char* kinds() {
        return "global, patterns, infpatterns, stages, monsters, rogueitems, rpgexp, achievements, "
               "instructions";
    }
    // Returns the exit status; problems met while loading go to stderr.
    static int run(const std::string& kind, const std::string& root, const std::string& language,
                   bool verbose);
};
