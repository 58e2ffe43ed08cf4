// tweebloom-data: checks the game's data files and prints their records.
#include "DataChecker.h"
#include "DataDumper.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Returns the exit status 2 so that main can print the help and leave in one statement.
int usage() {
    std::fprintf(stderr,
                 "usage: tweebloom-data check DIR [--lang CODE] [--verbose]\n"
                 "       tweebloom-data dump KIND DIR [--lang CODE] [--verbose]\n"
                 "DIR is a resource root (the folder that holds data/ and material/).\n"
                 "KIND is one of: %s\n",
                 DataDumper::kinds());
    return 2;
}

bool isDirectory(const std::string& path) {
    // stat follows symbolic links, so a link to a folder counts. A path that is missing or cannot
    // be examined gives false.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int noDirectory(const std::string& path) {
    std::fprintf(stderr, "tweebloom-data: %s is not a directory\n", path.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string language;
    bool verbose = false;
    // Options may stand before, between or after the positional words, which are collected in
    // order and only interpreted once the loop is done.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) {
            language = argv[++i];
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            // Asked-for help prints the same text, but the status 2 is dropped in favour of 0.
            usage();
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "tweebloom-data: unknown option %s\n", argv[i]);
            return usage();
        } else {
            // A lone "-" also ends up here, since the option test wants a second character.
            positional.emplace_back(argv[i]);
        }
    }
    if (positional.size() == 2 && positional[0] == "check") {
        // Without --lang a check covers both languages, and with it only the one named. A dump
        // uses a single language, ENG by default.
        std::vector<std::string> languages = {"ENG", "JPN"};
        if (!language.empty()) {
            languages = {language};
        }
        if (!isDirectory(positional[1])) {
            return noDirectory(positional[1]);
        }
        return DataChecker::run(positional[1], languages, verbose);
    }
    if (positional.size() == 3 && positional[0] == "dump") {
        // The kind is tested before the folder, so with both wrong the message is about the kind.
        if (!DataDumper::isKind(positional[1])) {
            std::fprintf(stderr, "tweebloom-data: unknown kind '%s'\n", positional[1].c_str());
            return usage();
        }
        if (!isDirectory(positional[2])) {
            return noDirectory(positional[2]);
        }
        return DataDumper::run(positional[1], positional[2], language.empty() ? "ENG" : language, verbose);
    }
    return usage();
}
