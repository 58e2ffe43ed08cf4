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

// "WIDTHxHEIGHT", each from 1 to 16384.
bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !parseUnsigned(text.substr(0, x), w) ||
        !parseUnsigned(text.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

const char* const kLevelNames = "error, warning, info or debug";

} // namespace

const char* LaunchOptions::usage() {
    return "usage: tweebloom [--headless] [--frames N] [--seed MS] [--start CODE] [--input FILE] "
           "[--record FILE] [--dump FILE] [--dump-every K] [--screenshot DIR --screenshot-every K] "
           "[--data DIR] [--save DIR] [--bot [--pattern ID] [--bot-retry]] [--strict-assets] [--window WxH] "
           "[--log LEVEL] [--boss-test D] | --verify FILE";
}

bool LaunchOptions::parse(int argc, const char* const* argv, std::string& error) {
    bool levelGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            out = argv[++i];
            if (out.empty()) {
                error = option + " needs a value";
                return false;
            }
            return true;
        };
        auto count = [&](uint64_t& out, bool zeroAllowed) {
            std::string text;
            if (!value(text)) {
                return false;
            }
            if (!parseUnsigned(text, out) || (!zeroAllowed && out == 0)) {
                error = option + " needs a whole number" + (zeroAllowed ? "" : " from 1") + ", not '" + text +
                        "'";
                return false;
            }
            return true;
        };
        std::string text;
        bool ok = true;
        if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--headless") {
            headless = true;
        } else if (option == "--strict-assets") {
            strictAssets = true;
        } else if (option == "--bot") {
            bot = true;
        } else if (option == "--bot-retry") {
            botRetry = true;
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
            uint64_t code = 0;
            if (!value(text)) {
                return false;
            }
            if (!parseUnsigned(text, code) || code == 0 || code > 99) {
                error = "--start needs a screen code (1 to 99), not '" + text + "'";
                return false;
            }
            startCode = int(code);
        } else if (option == "--dump-every") {
            ok = count(dumpEvery, false);
        } else if (option == "--screenshot-every") {
            ok = count(screenshotEvery, false);
        } else if (option == "--data") {
            ok = value(dataDir);
        } else if (option == "--save") {
            ok = value(saveDir);
        } else if (option == "--input") {
            ok = value(inputFile);
        } else if (option == "--record") {
            ok = value(recordFile);
        } else if (option == "--dump") {
            ok = value(dumpFile);
        } else if (option == "--screenshot") {
            ok = value(screenshotDir);
        } else if (option == "--pattern") {
            ok = value(pattern);
        } else if (option == "--verify") {
            ok = value(verifyFile);
        } else if (option == "--window") {
            if (!value(text)) {
                return false;
            }
            if (!parseSize(text, windowWidth, windowHeight)) {
                error = "--window needs a size in pixels such as 900x600, not '" + text + "'";
                return false;
            }
        } else if (option == "--boss-test") {
            uint64_t d = 0;
            if (!value(text)) {
                return false;
            }
            if (!parseUnsigned(text, d) || d == 0 || d > 6) {
                error = "--boss-test needs a boss test from 1 to 6, not '" + text + "'";
                return false;
            }
            bossTest = int(d);
        } else if (option == "--log") {
            if (!value(text)) {
                return false;
            }
            if (!eng::parseLogLevel(text, logLevel)) {
                error = "--log needs a level (" + std::string(kLevelNames) + "), not '" + text + "'";
                return false;
            }
            levelGiven = true;
        } else {
            error = "unknown option '" + option + "'";
            return false;
        }
        if (!ok) {
            return false;
        }
    }
    const char* fromEnvironment = std::getenv("TWEEBLOOM_LOG");
    if (!levelGiven && fromEnvironment && *fromEnvironment &&
        !eng::parseLogLevel(fromEnvironment, logLevel)) {
        error =
            "TWEEBLOOM_LOG needs a level (" + std::string(kLevelNames) + "), not '" + fromEnvironment + "'";
        return false;
    }
    return check(error);
}

bool LaunchOptions::check(std::string& error) const {
    if (dumpEvery && dumpFile.empty()) {
        error = "--dump-every needs --dump FILE";
    } else if (screenshotEvery && screenshotDir.empty()) {
        error = "--screenshot-every needs --screenshot DIR";
    } else if ((!pattern.empty() || botRetry) && !bot) {
        error = "--pattern and --bot-retry need --bot";
    } else if (bossTest && (!recordFile.empty() || !verifyFile.empty())) {
        error = "--boss-test is a development setting that a run file cannot hold; leave out --record and "
                "--verify";
    } else if (botRetry && !recordFile.empty()) {
        error = "--bot-retry starts runs that a run file cannot hold; leave out --record";
    } else if (!headless && verifyFile.empty() && (!inputFile.empty() || !screenshotDir.empty() || bot)) {
        error = "--input, --screenshot and --bot need --headless";
    } else if (!verifyFile.empty() &&
               (bot || !inputFile.empty() || !recordFile.empty() || hasSeed || startCode)) {
        error = "--verify replays the run file's own seed, start and input";
    } else {
        return true;
    }
    return false;
}
