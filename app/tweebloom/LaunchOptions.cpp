#include "LaunchOptions.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool parseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') {
        return false;
    }
    out = value;
    return true;
}

bool parseSigned(const std::string& text, int64_t& out) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || end == text.c_str()) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

const char* LaunchOptions::usage() {
    return "usage: tweebloom [--headless] [--frames N] [--seed MS] [--data DIR] [--save DIR] "
           "[--start CODE] [--strict-assets]";
}

bool LaunchOptions::parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--headless") {
            headless = true;
        } else if (option == "--strict-assets") {
            strictAssets = true;
        } else if (option == "--frames") {
            if (!value(text)) {
                return false;
            }
            if (!parseUnsigned(text, frames)) {
                error = "--frames needs a whole number of frames, not '" + text + "'";
                return false;
            }
        } else if (option == "--seed") {
            if (!value(text)) {
                return false;
            }
            if (!parseSigned(text, seedMs)) {
                error = "--seed needs a whole number of milliseconds, not '" + text + "'";
                return false;
            }
            hasSeed = true;
        } else if (option == "--start") {
            if (!value(text)) {
                return false;
            }
            uint64_t code = 0;
            if (!parseUnsigned(text, code) || code == 0 || code > 99) {
                error = "--start needs a screen code (1 to 99), not '" + text + "'";
                return false;
            }
            startCode = int(code);
        } else if (option == "--data") {
            if (!value(dataDir)) {
                return false;
            }
            if (dataDir.empty()) {
                error = "--data needs a folder";
                return false;
            }
        } else if (option == "--save") {
            if (!value(saveDir)) {
                return false;
            }
            if (saveDir.empty()) {
                error = "--save needs a folder";
                return false;
            }
        } else {
            error = "unknown option '" + option + "'";
            return false;
        }
    }
    return true;
}
