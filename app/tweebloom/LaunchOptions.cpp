/*
 * Turns the command line into the fields of LaunchOptions and supplies the usage and help texts.
 * parse() walks the arguments once, checking each value as it is read, then consults the
 * environment for the log level, and finally calls check() for combinations that do not go
 * together. Splitting it this way lets options come in any order, since check() runs only when all
 * of them are known. Every failure returns false with a single message in error, and fields set
 * before that point keep their new values.
 */
#include "LaunchOptions.h"

#include "core/DailyClimb.h"
#include "core/SceneRegistry.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

// Accepts decimal digits only. The test of the first character matters because strtoull would skip
// spaces and take a sign, turning "-1" into 18446744073709551615. out is written only on success.
bool parseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // The whole text has to be used up: "12a" stops at the 'a' and fails. A number too large for
    // the type fails through errno.
    if (errno != 0 || *end != '\0') {
        return false;
    }
    out = value;
    return true;
}

// Like parseUnsigned, but a leading sign is welcome, so "-500" is a valid seed.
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
    // Splits at the first 'x': "900x600" gives "900" and "600". In "9x6x3" the second part is
    // "6x3", which parseUnsigned refuses, and an empty side fails the same way.
    size_t x = text.find('x');
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !parseUnsigned(text.substr(0, x), w) ||
        !parseUnsigned(text.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
        return false;
    }
    // The upper limit of 16384 makes the narrowing to int exact. The caller's width and height
    // stay as they were when the text is bad.
    width = int(w);
    height = int(h);
    return true;
}

// Shared by the messages for --log and for TWEEBLOOM_LOG, so both list the same levels.
const char* const kLevelNames = "error, warning, info or debug";

} // namespace

const char* LaunchOptions::usage() {
    return "usage: tweebloom [--headless] [--frames N] [--seed MS] [--start CODE] [--input FILE] "
           "[--record FILE] [--dump FILE] [--dump-every K] [--screenshot DIR --screenshot-every K] "
           "[--daily YYYY-MM-DD] [--stage N [--until-cleared]] [--data DIR] [--save DIR] "
           "[--bot [--pattern ID] [--bot-retry] [--bot-pads]] "
           "[--strict-assets] [--window WxH] [--log LEVEL] [--lang ENG|JPN] [--boss-test D] | --verify FILE "
           "| "
           "--replay FILE [--close-at-end] (--help says more)";
}

// Built at run time because the list of screens in the middle depends on the scene registry. The
// fixed text before and after it is held in raw strings, whose spaces and line breaks are printed
// exactly as they stand.
std::string LaunchOptions::helpText() {
    std::string text =
        R"(usage: tweebloom [options]                  play in a window (the title screen first)
       tweebloom --headless --frames N [...]   run with no window: tests, replays, checks
       tweebloom --verify FILE [--data DIR]    replay a run file and check it
       tweebloom --replay FILE                 watch a run file in the window

Tweebloom, an arcade climbing game: steer a bird up the clouds, eat coins, beat the bosses.

Options
  -h, --help             this text
  --window WxH           the window's size in pixels, 480x640 by default; the game shows whole in
                         it at any size (headless: the size screenshots are taken at)
  --lang ENG|JPN         the language of the texts and the pictures with words (see Language)
  --start CODE           skip the title and open the screen of that code (see Screens)
  --stage N              with --start 6 or 9: the stage played, or shown on its card
  --until-cleared        with --stage: end the run once that stage is cleared
  --daily YYYY-MM-DD     rogue play as the daily climb of that date (the same stairs for everyone)
  --seed MS              the clock's start in milliseconds: the same seed and the same touches
                         give the same run, frame for frame (default: the time now)
  --data DIR             the folder holding data/ and material/ (default: found next to the
                         program, or under share/tweebloom of where it is installed)
  --save DIR             where the progress is kept (default: see Files)
  --record FILE          write a run file: the seed, every touch, state hashes (window or headless)
  --dump FILE            write the game's state as JSON when the run ends
  --dump-every K         with --dump: one JSON line every K frames instead
  --log LEVEL            error, warning, info (the default) or debug; else TWEEBLOOM_LOG says
  --strict-assets        stop at the first missing picture, sound, font or layout (exit 3)
  --headless             no window: the steps run as fast as they can
  --frames N             headless: how many steps of 1/60 s to run
  --input FILE           headless: touches to play in, one a line ("120 down 427 260", "46 press
                         ok_btn_callback", "500 background"; docs/headless-driver.md)
  --screenshot DIR       headless: PNG pictures of the screen into DIR, after the last frame...
  --screenshot-every K   ...or every K frames
  --bot                  headless: the built-in player climbs, plays versus and answers pop-ups
  --pattern ID           with --bot: climb just that endless pattern and say whether it can be done
  --bot-retry            with --bot: start a new run when one is over (cannot be recorded)
  --bot-pads             with --bot: play with game pads (the same touches, through the pads)
  --verify FILE          replay a run file headless from its own seed, start and store; exit 1 at
                         the first frame whose state differs
  --replay FILE          watch a run file in the window at its own pace, checking it as it goes
  --close-at-end         with --replay: close the window when the recording ends
  --boss-test D          development: rogue play starts at boss stage D - 1 (1 to 6) with the
                         monkey that far into its fight (cannot be recorded)

Keys (in the window)
  click, touch, Space, Up   jump; again in the air: the double jump
  Z  M  Q  P                versus: the bottom-left, bottom-right, top-left and top-right pads
  F11                       fullscreen on or off
  F12                       save a screenshot (see Files)
  Escape                    leave fullscreen; in play, pause (the game asks: Quit or Continue)
  When the window loses its focus, play pauses the same way and waits for a tap on Continue.

Game pads
  South (A, the cross)      in play: jump; on menus: press the button in the yellow ring
  d-pad Left, Right         in a stage played by BOTH: the left (round) and right (slim) halves
  d-pad, left stick         on menus: move the ring
  East (B), Back, Start     the way back (cancel, return)
  versus                    each pad plugged in is the next player, 1 to 4
  A pad unplugged in play pauses the game (Quit or Continue); its player keeps their place.
  Mappings: SDL's own, and gamecontrollerdb.txt in the save folder when it is there.

Watching (--replay)
  Space or P pause, Right one frame while paused, Up and Down the speed, Escape close.

Screens (--start CODE)
)";
    struct Screen {
        int code;
        const char* name;
    };
    // The codes come from the constants, but the option text above and check() write 6, 7 and 9 as
    // plain numbers, so the two must be kept in step.
    const Screen screens[] = {{NextSceneCode::kBirdSelect, "the bird selection before a rogue run"},
                              {NextSceneCode::kTreasure, "treasure versus, 2 to 4 players"},
                              {NextSceneCode::kLoading, "the title"},
                              {NextSceneCode::kTraining, "stage play"},
                              {NextSceneCode::kGame, "rogue play"},
                              {NextSceneCode::kChoose, "the stage map"},
                              {NextSceneCode::kPrePlay, "the stage's card before play"}};
    for (const Screen& screen : screens) {
        // Asks the registry at the moment of the call, so a scene not registered by then is listed
        // as not in this build.
        bool built = SceneRegistry::shareSceneRegistry()->has(screen.code);
        text += "  " + std::to_string(screen.code) + "  " + screen.name +
                (built ? "" : " (not in this build yet)") + "\n";
    }
    // The last screen line already ends with a line break, so the one that opens this string makes
    // the blank line before the heading.
    text += R"(
Language
  --lang ENG or --lang JPN chooses it. Without it the TWEEBLOOM_LANGUAGE setting (ENG or JPN)
  does, else the system's locale: a Japanese one (LANG=ja_JP...) plays in Japanese, any other
  in English.

Files
  saves        store.kv in the save folder: --save DIR, else the user's data folder,
               $XDG_DATA_HOME/Tweebloom/tweebloom/ (usually ~/.local/share/Tweebloom/tweebloom/)
  screenshots  F12 writes screenshot_NNNNNN.png (NNNNNN: the frame) into the save folder;
               headless, --screenshot DIR writes frame_NNNNNN.png into DIR
  run files    where --record FILE says; the best climb of each bird and of each daily climb
               are kept in the save folder as best-BIRD.run and daily-YYYY-MM-DD.run

Exit status: 0 done, 1 a replay that differs, 2 a bad option or file, 3 a missing asset with
--strict-assets, 4 a run file recorded with other data, 5 a pattern that was not climbed.
)";
    return text;
}

// When an option is repeated, the last value wins. Nothing is acted on here: even --help only sets
// a flag, and the rest of the line still has to be valid.
bool LaunchOptions::parse(int argc, const char* const* argv, std::string& error) {
    bool levelGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Takes the next argument as the option's value and moves i past it. An absent or empty
        // value is an error, which lets an empty string field mean that the option was not given.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            // The argument is taken whatever it begins with, which is what allows "--seed -500".
            out = argv[++i];
            if (out.empty()) {
                error = option + " needs a value";
                return false;
            }
            return true;
        };
        // Reads a whole number through value(). On failure error is already set by one of the two,
        // so the caller only has to return false.
        auto count = [&](uint64_t& out, bool zeroAllowed) {
            std::string text;
            if (!value(text)) {
                return false;
            }
            // Zero is refused on request because the interval fields use 0 for "not given".
            if (!parseUnsigned(text, out) || (!zeroAllowed && out == 0)) {
                error = option + " needs a whole number" + (zeroAllowed ? "" : " from 1") + ", not '" + text +
                        "'";
                return false;
            }
            return true;
        };
        std::string text;
        // Branches that need no further check leave their result in ok, tested once after the
        // chain. The others return false on the spot.
        bool ok = true;
        if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--headless") {
            headless = true;
        } else if (option == "--strict-assets") {
            strictAssets = true;
        } else if (option == "--bot") {
            bot = true;
        } else if (option == "--until-cleared") {
            untilCleared = true;
        } else if (option == "--bot-retry") {
            botRetry = true;
        } else if (option == "--close-at-end") {
            closeAtEnd = true;
        } else if (option == "--bot-pads") {
            botPads = true;
        } else if (option == "--frames") {
            if (!value(text)) {
                return false;
            }
            // Zero passes here, unlike in count(): a headless run of no frames is allowed.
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
            // Needs its own flag because every number, 0 and negative ones included, is a valid
            // seed.
            hasSeed = true;
        } else if (option == "--start") {
            uint64_t code = 0;
            if (!value(text)) {
                return false;
            }
            // Zero is left out because startCode 0 stands for no screen chosen. The upper limit
            // also keeps the conversion to int exact.
            if (!parseUnsigned(text, code) || code == 0 || code > 99) {
                error = "--start needs a screen code (1 to 99), not '" + text + "'";
                return false;
            }
            startCode = int(code);
        } else if (option == "--stage") {
            uint64_t number = 0;
            if (!value(text)) {
                return false;
            }
            // As with the screen code, 0 is kept for "not given".
            if (!parseUnsigned(text, number) || number == 0 || number > 9999) {
                error = "--stage needs a stage number from 1, not '" + text + "'";
                return false;
            }
            stage = int(number);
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
        } else if (option == "--daily") {
            if (!value(daily)) {
                return false;
            }
            int date = 0;
            // The date is parsed only to reject a bad one. The resulting number is dropped and the
            // text stays in daily.
            if (!DailyClimb::parseDate(daily, date)) {
                error = "--daily needs a date such as 2026-03-15, not '" + daily + "'";
                return false;
            }
        } else if (option == "--replay") {
            ok = value(replayFile);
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
        } else if (option == "--lang") {
            if (!value(text)) {
                return false;
            }
            // Makes the option indifferent to case, so "jpn" is accepted and stored as "JPN". The
            // cast is needed because toupper is undefined for negative char values.
            for (char& c : text) {
                c = char(std::toupper(static_cast<unsigned char>(c)));
            }
            if (text != "ENG" && text != "JPN") {
                // i already points at the value, so this quotes it as typed rather than the
                // upper-cased copy.
                error = "--lang needs a language, ENG or JPN, not '" + std::string(argv[i]) + "'";
                return false;
            }
            language = text;
        } else if (option == "--log") {
            if (!value(text)) {
                return false;
            }
            if (!eng::parseLogLevel(text, logLevel)) {
                error = "--log needs a level (" + std::string(kLevelNames) + "), not '" + text + "'";
                return false;
            }
            // Remembers that the command line chose the level, since logLevel alone cannot tell a
            // given "info" from the default.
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
    // With --log given the variable is not even parsed, so a bad value in it does no harm then. An
    // empty variable counts as unset.
    if (!levelGiven && fromEnvironment && *fromEnvironment &&
        !eng::parseLogLevel(fromEnvironment, logLevel)) {
        error =
            "TWEEBLOOM_LOG needs a level (" + std::string(kLevelNames) + "), not '" + fromEnvironment + "'";
        return false;
    }
    return check(error);
}

// The tests form one chain, so only the first conflict is reported and later branches can build on
// earlier ones having passed.
bool LaunchOptions::check(std::string& error) const {
    // The interval doubles as the sign that the option was given, because parse() refuses 0 for
    // it.
    if (dumpEvery && dumpFile.empty()) {
        error = "--dump-every needs --dump FILE";
    } else if (screenshotEvery && screenshotDir.empty()) {
        error = "--screenshot-every needs --screenshot DIR";
    } else if ((!pattern.empty() || botRetry || botPads) && !bot) {
        // Comes before the --headless rule below, so a lone --pattern is told about --bot first
        // and, once that is added, about --headless.
        error = "--pattern, --bot-retry and --bot-pads need --bot";
    } else if (bossTest && (!recordFile.empty() || !verifyFile.empty() || !replayFile.empty())) {
        error = "--boss-test is a development setting that a run file cannot hold; leave out --record, "
                "--verify and --replay";
    } else if (botRetry && !recordFile.empty()) {
        error = "--bot-retry starts runs that a run file cannot hold; leave out --record";
    } else if (!daily.empty() && startCode && startCode != 7) {
        // A startCode of 0 passes, so --daily may stand alone. Only a different screen, such as
        // --start 6, conflicts.
        error = "--daily starts rogue play (--start 7)";
    } else if (!daily.empty() && (!verifyFile.empty() || !replayFile.empty())) {
        error = "--verify and --replay start the run file's own daily climb";
    } else if (closeAtEnd && replayFile.empty()) {
        error = "--close-at-end needs --replay FILE";
    } else if (!replayFile.empty() &&
               (headless || !verifyFile.empty() || bot || !inputFile.empty() || !recordFile.empty() ||
                hasSeed || startCode || stage || !screenshotDir.empty())) {
        // Refuses what would compete with the recording's own seed, start or input, and whatever
        // belongs to headless runs.
        error = "--replay watches the run file's own seed, start and input in the window (--verify checks it "
                "headless)";
    } else if (!headless && verifyFile.empty() && (!inputFile.empty() || !screenshotDir.empty() || bot)) {
        // --verify is exempt because it runs headless by itself. --input and --bot beside it are
        // still refused by the last test, while --screenshot is allowed.
        error = "--input, --screenshot and --bot need --headless";
    } else if (untilCleared && !stage) {
        error = "--until-cleared needs --stage N";
    } else if (stage && startCode != 6 && startCode != 9) {
        // With no --start the code is 0, which is neither 6 nor 9, so --stage alone is refused
        // too.
        error = "--stage needs --start 6 (stage play) or --start 9 (its card)";
    } else if (!verifyFile.empty() &&
               (bot || !inputFile.empty() || !recordFile.empty() || hasSeed || startCode || stage)) {
        error = "--verify replays the run file's own seed, start and input";
    } else {
        // Reached only when none of the conflicts applies. Every other branch has set error and
        // falls through to the false below.
        return true;
    }
    return false;
}
