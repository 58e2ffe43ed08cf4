/*
 * Checks the program from outside, by its exit status, its output and the files it leaves behind.
 * The tests pass options through the fixture's run and compare what comes back, so they depend on
 * the exact wording of some messages and on the layout of the help text. Two tests also change
 * environment variables, which the child process inherits, and put them back or clear them before
 * they end.
 */
#include "ProgramFixture.h"

#include <regex>
#include <set>
#include <sys/stat.h>

namespace {

using ProgramTest = program::ProgramFixture;
using program::Result;
namespace fs = std::filesystem;

TEST_F(ProgramTest, BadOptionsFailWithOneLine) {
    std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--seed", "12ab"},
        {"--seed"},
        {"--headless", "--save"},
        {"--headless", "--data", "/no/such/folder", "--save", "x"},
        {"--frames", "1\nsecond line"},
        {"--headless", "--dump-every", "5"},
        {"--headless", "--screenshot-every", "5"},
        {"--headless", "--dump-every", "0", "--dump", "x"},
        {"--start", "0"},
        {"--bot", "--pattern", "1"},
        {"--headless", "--pattern", "1"},
        {"--input", "in.txt"},
        {"--verify", "/no/such/run"},
        {"--verify", "r", "--seed", "5"},
        {"--headless", "--input", "/no/such/input", "--save", "x"},
        {"--start", "seven"},
        {"--start"},
        {"--log", "verbose"},
        {"--log"},
        {"--window", "900"},
        {"--window", "0x600"},
        {"--window", "900x600x2"},
        {"--lang", "FRA"},
        {"--lang"},
        // A code without a screen, a folder or a pipe given as a file.
        {"--headless", "--frames", "5", "--start", "5", "--save", "x"},
        {"--headless", "--frames", "5", "--input", "DIR", "--save", "x"},
        {"--headless", "--frames", "5", "--input", "PIPE", "--save", "x"},
        {"--verify", "DIR"},
        {"--verify", "PIPE"},
        {"--stage", "2"},
        {"--start", "7", "--stage", "2"},
        {"--start", "6", "--stage", "0"},
        {"--start", "6", "--until-cleared"},
        {"--headless", "--start", "6", "--stage", "99", "--save", "x"},
    };
    // The pipe has to be real, so that the PIPE cases meet an existing path of the wrong kind.
    // Opening a pipe with no writer for reading blocks, so a program that simply opened it would
    // hang this test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (auto args : cases) {
        for (std::string& arg : args) {
            // DIR and PIPE stand for paths under the test's folder, which the table names by a
            // plain word. The loop works on a copy of each case, and whole arguments are compared,
            // so "12x" stays as it is below.
            arg = arg == "DIR" ? dir.string() : arg == "PIPE" ? (dir / "pipe").string() : arg;
        }
        if (args.back() == "x") {
            args.back() = save();
        }
        Result r = run(args);
        std::string shown = args[0] + (args.size() > 1 ? " " + args[1] : "");
        // Bad options are status 2 (and never a sanitizer's report).
        EXPECT_EQ(r.status, 2) << shown;
        // An assertion rather than an expectation, because size() - 1 further down would wrap
        // round on an empty string.
        ASSERT_FALSE(r.err.empty()) << shown;
        EXPECT_EQ(r.err.rfind("tweebloom: ", 0), 0u) << r.err;
        // The first newline must also be the last character, which means exactly one finished
        // line. The case with a newline inside its number shows that an argument repeated in the
        // message cannot split it.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "more than one line: " << r.err;
    }
}

TEST_F(ProgramTest, HeadlessRunEndsWellAndKeepsItsSaveFolder) {
    Result r = run({"--headless", "--frames", "180", "--seed", "1429980005000", "--data", TWEEBLOOM_RESOURCES,
                    "--save", save()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_directory(save()));
}

TEST_F(ProgramTest, StartsStraightOnTheRoguePlayScreen) {
    Result r = run({"--headless", "--frames", "400", "--seed", "1000", "--start", "7", "--strict-assets",
                    "--save", save()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The same option with a code that has no screen: the whole message is compared, so a change
    // of wording has to be made here too.
    Result none = run({"--headless", "--frames", "5", "--start", "5", "--save", save()});
    EXPECT_EQ(none.err, "tweebloom: --start 5: no screen has that code\n");
}

TEST_F(ProgramTest, TheLogLevelComesFromTheOptionOrElseTheEnvironment) {
    // A dump of the data file records at debug; none at the default level.
    auto run5 = [&](std::vector<std::string> extra) {
        // The extra options go last, after a command line that is valid without them.
        std::vector<std::string> args = {"--headless", "--frames", "5", "--save", save()};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    };
    ::setenv("TWEEBLOOM_LOG", "debug", 1);
    Result fromEnvironment = run5({});
    // The environment still says debug here, so the missing "Loading... " line shows that the
    // option has won, while the language line shows that info still logs something.
    Result optionWins = run5({"--log", "info"});
    ::setenv("TWEEBLOOM_LOG", "chatty", 1);
    Result badEnvironment = run5({});
    ::unsetenv("TWEEBLOOM_LOG");
    // The variable is cleared first, so that the bad value cannot fail this run and the later
    // tests do not inherit it.
    Result quiet = run5({"--log", "error"});
    EXPECT_EQ(fromEnvironment.status, 0) << fromEnvironment.err;
    EXPECT_NE(fromEnvironment.err.find("Loading... data/Global_Data.xml"), std::string::npos);
    EXPECT_EQ(optionWins.err.find("Loading... "), std::string::npos) << optionWins.err;
    EXPECT_NE(optionWins.err.find("======== language: ["), std::string::npos) << optionWins.err;
    EXPECT_EQ(badEnvironment.status, 2);
    EXPECT_NE(badEnvironment.err.find("TWEEBLOOM_LOG"), std::string::npos) << badEnvironment.err;
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(ProgramTest, HeadlessScreenshotsTakeTheWindowSize) {
    Result r = run({"--headless", "--frames", "3", "--window", "900x600", "--screenshot",
                    (dir / "shots").string(), "--save", save()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream png(dir / "shots" / "frame_000003.png", std::ios::binary);
    // A PNG starts with 8 signature bytes, then the length and name of its first chunk, 4 bytes
    // each, so the width is at byte 16 and the height at 20. If the file is missing the array
    // stays zero and both checks fail.
    char header[24] = {};
    png.read(header, sizeof header);
    auto be32 = [&](int at) {
        // Each byte goes through uint8_t because char may be signed. 900 is 00 00 03 84 in hex,
        // and 84 taken as a negative char would set all the higher bits.
        return (unsigned(uint8_t(header[at])) << 24) | (unsigned(uint8_t(header[at + 1])) << 16) |
               (unsigned(uint8_t(header[at + 2])) << 8) | unsigned(uint8_t(header[at + 3]));
    };
    EXPECT_EQ(be32(16), 900u) << "width";
    EXPECT_EQ(be32(20), 600u) << "height";
}

TEST_F(ProgramTest, FindsTheResourcesNextToTheProgram) {
    // No --data is given, so the program has to find its resources by itself to end with status 0.
    Result r = run({"--headless", "--frames", "5", "--save", save()});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(ProgramTest, HelpNamesEveryOptionTheKeysTheScreensTheLanguageAndTheFiles) {
    Result r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: tweebloom", 0), 0u) << r.out;
    // Every option of the one-line usage, each with its own line of text.
    Result bad = run({"--bogus"});
    // The usage text in the error is the source of the option list, so a new option there is
    // checked against the help without a change here.
    std::regex option("--[a-z-]+");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(bad.err.begin(), bad.err.end(), option); it != std::sregex_iterator();
         ++it) {
        options.insert(it->str());
    }
    // --bogus is in the text only because the message repeats it, and --help shares its line with
    // -h, so neither fits the pattern of the loop below.
    options.erase("--bogus");
    options.erase("--help");
    EXPECT_NE(r.out.find("\n  -h, --help "), std::string::npos);
    // Guards the loop that follows, which would pass without checking anything if no options were
    // found.
    EXPECT_GE(options.size(), 20u) << bad.err;
    for (const std::string& o : options) {
        // The space after the name matters: without it the line for --dump-every would also do for
        // --dump.
        EXPECT_NE(r.out.find("\n  " + o + " "), std::string::npos) << o << " has no line of its own";
    }
    for (const char* said :
         {"Space", "Z  M  Q  P", "F11", "F12", "Escape", "focus", "Screens (--start CODE)", "  7  rogue play",
          "  2  treasure versus", "  4  the title", "--lang ENG or --lang JPN", "TWEEBLOOM_LANGUAGE",
          "store.kv", "~/.local/share/Tweebloom/tweebloom/", "screenshot_NNNNNN.png", "frame_NNNNNN.png"}) {
        EXPECT_NE(r.out.find(said), std::string::npos) << said;
    }
}

TEST_F(ProgramTest, LangChoosesTheGamesLanguageWhateverTheLocaleSays) {
    const char* saved = std::getenv("LANG");
    // Copied at once, because the setenv calls below may invalidate the pointer that getenv
    // returned.
    std::string locale = saved ? saved : "";
    for (const char* lang : {"JPN", "eng"}) {
        ::setenv("LANG", std::string(lang) == "JPN" ? "en_US.UTF-8" : "ja_JP.UTF-8", 1);
        ::setenv("TWEEBLOOM_LANGUAGE", std::string(lang) == "JPN" ? "ENG" : "JPN", 1);
        // Both the locale and TWEEBLOOM_LANGUAGE name the other language at this point, so the
        // expected one can come only from --lang. The lower-case "eng" also shows that the case of
        // the code does not matter, as the dump must say ENG.
        Result r = run({"--headless", "--frames", "5", "--lang", lang, "--save", save(), "--dump",
                        (dir / "lang.json").string()});
        ::unsetenv("TWEEBLOOM_LANGUAGE");
        EXPECT_EQ(r.status, 0) << r.err;
        std::string want = std::string(lang) == "JPN" ? "JPN" : "ENG";
        EXPECT_NE(program::readAll(dir / "lang.json").find("\"language\":\"" + want + "\""),
                  std::string::npos)
            << lang;
    }
    // Puts LANG back for the tests that follow, and removes it again if it was not set before.
    if (saved) {
        ::setenv("LANG", locale.c_str(), 1);
    } else {
        ::unsetenv("LANG");
    }
}

} // namespace
