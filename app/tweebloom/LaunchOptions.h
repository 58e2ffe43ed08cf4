#pragma once

#include "engine/Log.h"

#include <cstdint>
#include <string>

// The command line of the game program.
class LaunchOptions {
public:
    bool help = false;
    bool headless = false;
    uint64_t frames = 0;
    // The clock's epoch in milliseconds; the real time at start when not given.
    bool hasSeed = false;
    int64_t seedMs = 0;
    // The resource root (holding data/ and material/); found next to the program when empty.
    std::string dataDir;
    // Where the settings store lives; the user's data folder when empty.
    std::string saveDir;
    bool strictAssets = false;
    // The next-scene code of the screen to build right after start-up, skipping the title; 0 for none.
    int startCode = 0;
    // The stage played (--start 6) or shown on the card (--start 9); 0 for the default.
    int stage = 0;
    // With `stage`: the run ends once that stage has been cleared (its results are showing).
    bool untilCleared = false;

    // The daily climb of this date (YYYY-MM-DD) instead of an ordinary rogue run; implies --start 7.
    std::string daily;

    // Touches to play in (headless), and the run file to write (window or headless).
    std::string inputFile;
    std::string recordFile;
    // State dumps: one at the end, or every `dumpEvery` frames as JSON lines.
    std::string dumpFile;
    uint64_t dumpEvery = 0;
    // PNG frames (headless): after the last frame, or every `screenshotEvery` frames.
    std::string screenshotDir;
    uint64_t screenshotEvery = 0;
    // The built-in player; with `pattern`, it climbs just that endless pattern.
    bool bot = false;
    // The bot starts a new run when one has ended (unattended play; not recordable).
    bool botRetry = false;
    // The bot plays with game pads (its presses become touches as a pad's do).
    bool botPads = false;
    std::string pattern;
    // A run file to replay and check (headless), or to watch in the window.
    std::string verifyFile;
    std::string replayFile;
    // Watching: the window closes itself when the recording ends (for scripts and tests).
    bool closeAtEnd = false;
    // The window's size in pixels (headless: the size screenshots are taken at, as in such a
    // window); 0 x 0 for the default.
    int windowWidth = 0, windowHeight = 0;
    // The development boss test D (1 to 6): rogue play starts at boss stage D - 1 with the monkey as
    // far into its fight as D says; 0 for none. Not recordable.
    int bossTest = 0;
    // The game's language ("ENG" or "JPN") in place of the one the desktop host reports; "" to keep it.
    std::string language;
    // How much the log shows: --log LEVEL, else the TWEEBLOOM_LOG environment variable, else info.
    eng::LogLevel logLevel = eng::LogLevel::Info;

    // Reads argv[1..argc-1]. On a bad option returns false with a one-line message in `error`.
    bool parse(int argc, const char* const* argv, std::string& error);

    // One line: the options at a glance (shown with a bad option).
    static const char* usage();
    // What --help prints: every option with a line of text, the keys, the screen codes of --start,
    // the language, and where saves and screenshots go.
    static std::string helpText();

private:
    bool check(std::string& error) const;
};
