/*
 * Runs the game program with command-line options and judges it from outside: by its exit status,
 * its output and the files it leaves. A test builds the options, calls run or play, checks the
 * status, then reads a dump or run file back as text and looks for exact fragments, so key order
 * and spacing are part of what is tested. Files live under dir, which lets a later run in the same
 * test verify or continue what an earlier one wrote. The statuses expected here are 0 for success,
 * 1 for a state that differs from the recording, 2 for bad options, scripts or run files, 4 for
 * other data and 5 for a pattern not climbed.
 */
#include "ProgramFixture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>

namespace {

namespace fs = std::filesystem;
using program::readAll;
using program::Result;

// Kept as text because it is passed on the command line and also pasted into the run file header
// that the recording tests compare. The exact touch positions, frame numbers and scores expected
// below hold for this seed.
const std::string kSeed = "1429980005000";
const std::string kScript = std::string(TWEEBLOOM_TEST_FIXTURES) + "/app/start-and-hop.txt";

// Adds a standard rogue run and small file helpers to the program fixture. Being in the unnamed
// namespace, it can still be used by the tests further down in this source, outside the namespace
// braces.
class DriverTest : public program::ProgramFixture {
protected:
    // A rogue run from a fresh store, with the given extra options.
    Result play(const std::string& frames, std::vector<std::string> extra,
                const std::string& saveName = "save") {
        // The save folder is named by the caller, so two runs in one test can start from separate
        // stores, or share one by using the same name. With the default name, a second call
        // continues from the store of the first.
        std::vector<std::string> args = {"--headless",
                                         "--frames",
                                         frames,
                                         "--seed",
                                         kSeed,
                                         "--start",
                                         "7",
                                         "--save",
                                         (dir / saveName).string(),
                                         "--strict-assets"};
        // The extra options go after the fixed ones, in the order given, so an option and its
        // value must stand next to each other in extra.
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    static void writeFile(const fs::path& file, const std::string& text) {
        // Binary mode keeps the bytes as given: on a system that translates line ends, text mode
        // would change them, and the damaged-file test depends on exact line ends. The stream
        // closes when the function returns, so the text is on disk before the program is started.
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
};

TEST_F(DriverTest, DumpHoldsTheRoguePlayValuesAndTheStore) {
    // With --dump but no --dump-every, one state is written, when the run ends at frame 600.
    Result r = play("600", {"--input", kScript, "--dump", path("end.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string dump = readAll(dir / "end.json");
    ASSERT_EQ(std::count(dump.begin(), dump.end(), '\n'), 1) << "one object at the end";
    // Calling rfind with position 0 can match only at the very start, so it works as a starts-with
    // test: it gives 0 or npos. The same idiom is used for run files and messages below.
    EXPECT_EQ(dump.rfind("{\"frame\":600,\"scene\":\"GameScene\",\"nextScene\":7,\"playMode\":2,", 0), 0u)
        << dump;
    // These are names to look for, not a nesting or an order. The loop wraps a name in quotes and
    // a colon, so that hp is not satisfied by maxHp, nor x by a longer key ending in x.
    for (const char* key : {"playState",
                            "introDone",
                            "scrollOffset",
                            "cameraY",
                            "worldTop",
                            "lockY",
                            "maxFloor",
                            "coinCount",
                            "landPhase",
                            "screenLocked",
                            "speedBoost",
                            "process",
                            "difficultyLevel",
                            "bossStage",
                            "npcBirds",
                            "stairs",
                            "bird",
                            "x",
                            "y",
                            "width",
                            "height",
                            "hp",
                            "maxHp",
                            "fatLevel",
                            "displayState",
                            "flying",
                            "directionX",
                            "directionY",
                            "flyVY",
                            "AY",
                            "secJump",
                            "triJump",
                            "hold",
                            "spring",
                            "canFly",
                            "canDoubleJump",
                            "canTribleJump",
                            "currentStair",
                            "store",
                            "ava_100001"}) {
        EXPECT_NE(dump.find("\"" + std::string(key) + "\":"), std::string::npos) << key;
    }
    // The first touch started the run.
    EXPECT_NE(dump.find("\"playState\":1,"), std::string::npos) << dump;
}

TEST_F(DriverTest, DumpEveryKWritesJsonLinesAndOtherScreensShowTheCommonValues) {
    // Calls run directly instead of play, because play would add --start 7 and go to the rogue
    // screen; without --start the program opens on the title.
    Result r = run({"--headless", "--frames", "10", "--seed", kSeed, "--save", save(), "--dump",
                    path("d.jsonl"), "--dump-every", "4"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(readAll(dir / "d.jsonl"));
    std::vector<std::string> dumps;
    for (std::string line; std::getline(lines, line);) {
        dumps.push_back(line);
    }
    // Ten frames dumped every 4 give frames 4 and 8. Frame 10 is not a multiple of 4 and adds no
    // line of its own at the end, unlike a dump without --dump-every.
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0].rfind("{\"frame\":4,\"scene\":", 0), 0u) << dumps[0];
    EXPECT_EQ(dumps[1].rfind("{\"frame\":8,\"scene\":", 0), 0u) << dumps[1];
    EXPECT_EQ(dumps[1].find("\"playState\""), std::string::npos) << "only a play scene has play values";
    EXPECT_NE(dumps[1].find("\"store\":{"), std::string::npos);
    // The title, under its splash: its menu is off until the title has played.
    EXPECT_NE(dumps[1].find("\"scene\":\"LoadingScene\""), std::string::npos) << dumps[1];
    // Both keys are matched in one fragment, with their commas, so this also fixes that they stand
    // side by side in this order.
    EXPECT_NE(dumps[1].find("\"titleFinished\":false,\"menuEnabled\":false,"), std::string::npos) << dumps[1];
    EXPECT_NE(dumps[1].find("{\"name\":\"direct_start_btn2_callback\",\"tag\":-1,"), std::string::npos)
        << dumps[1];
    EXPECT_NE(
        dumps[1].find("\"enabled\":false,\"visible\":true,\"covered\":false,\"layer\":\"LoadingScene\"}"),
        std::string::npos)
        << dumps[1];
}

TEST_F(DriverTest, VersusDumpShowsTheMatchAndThePlayersTheBotPlays) {
    // The 1200 frames are 20 s of play at 60 frames a second. The run needs the bot, since no
    // input script is given that could start the match.
    Result r = run({"--headless", "--frames", "1200", "--seed", kSeed, "--start", "2", "--bot", "--save",
                    save(), "--strict-assets", "--dump", path("versus.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string dump = readAll(dir / "versus.json");
    EXPECT_EQ(
        dump.rfind("{\"frame\":1200,\"scene\":\"GameSceneTreasure\",\"nextScene\":2,\"playMode\":1,", 0), 0u)
        << dump.substr(0, 120);
    // The bot started the match with the first pad: it runs, 20 s in (the ready count takes 3.5).
    EXPECT_NE(
        dump.find("\"versusState\":1,\"countdownStarted\":true,\"secondsLeft\":44,\"shuffling\":false,"),
        std::string::npos)
        << dump;
    // The groups are slot, id, score and flying. The pattern asks for joined to be true and for
    // the fields that follow it, so an empty slot, written as slot 3 is below, does not match and
    // is not counted.
    std::regex player("\\{\"slot\":([1-4]),\"joined\":true,\"id\":([0-9]+),\"x\":[-0-9.e]+,\"y\":[-0-9.e]+,"
                      "\"score\":([0-9]+),\"flying\":(true|false)\\}");
    int joined = 0, scored = 0;
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), player); it != std::sregex_iterator();
         ++it) {
        ++joined;
        // The comparison is a bool that adds 1 or 0, so scored counts the joined players with more
        // than zero points.
        scored += std::stoi((*it)[3]) > 0;
        // Slot 1 must carry the id 100101, while another slot's id equals its own number: slot 2
        // must have id 2.
        EXPECT_EQ((*it)[2], (*it)[1] == "1" ? "100101" : std::string((*it)[1])) << "slot 1 is the root bird";
    }
    EXPECT_EQ(joined, 2);
    EXPECT_EQ(scored, 2) << "both birds reached coins: " << dump;
    EXPECT_NE(dump.find("{\"slot\":3,\"joined\":false}"), std::string::npos);
    for (const char* pad : {"pad1", "pad2"}) {
        EXPECT_NE(dump.find("{\"name\":\"" + std::string(pad) + "\","), std::string::npos) << pad;
    }
}

TEST_F(DriverTest, StageMapAndCardArePressedByNameAndTheBotGoesThroughThem) {
    // The two presses are placed around the dumps, which come at frames 100, 200, 300 and 400.
    // Frame 100 lies after the first press and before the second, so it still shows the map; the
    // last dump, at 400, comes 250 frames after the second press.
    writeFile(dir / "stage.txt", "60 press ok_btn_callback\n150 press mode_btn_callback\n");
    Result r = run({"--headless", "--frames", "400", "--seed", kSeed, "--start", "8", "--save", save(),
                    "--strict-assets", "--input", path("stage.txt"), "--dump", path("map.jsonl"),
                    "--dump-every", "100"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(readAll(dir / "map.jsonl"));
    std::string map, card;
    std::getline(lines, map);
    // The first line is already taken as the map, so this loop goes through the rest and leaves
    // the last one, frame 400, in card.
    for (std::string line; std::getline(lines, line);) {
        card = line;
    }
    EXPECT_EQ(map.rfind("{\"frame\":100,\"scene\":\"ChooseScene\",\"nextScene\":8,\"playMode\":0,", 0), 0u)
        << map;
    EXPECT_NE(map.find("\"stages\":[{\"index\":0,\"id\":1,\"locked\":false,\"stars\":0,\"all\":false},"
                       "{\"index\":1,\"id\":2,\"locked\":true,"),
              std::string::npos)
        << map;
    EXPECT_NE(map.find("\"totalStars\":0,\"awardStep\":0,"), std::string::npos) << map;
    EXPECT_NE(map.find("{\"name\":\"mode_btn_callback\",\"tag\":20001,"), std::string::npos) << map;
    EXPECT_EQ(card.rfind("{\"frame\":400,\"scene\":\"PrePlayScene\",\"nextScene\":9,", 0), 0u) << card;
    EXPECT_NE(card.find("\"stage\":1,\"stageId\":1,\"title\":\"First Hops\",\"targets\":[{\"desc\":"),
              std::string::npos)
        << card;
    EXPECT_NE(card.find("{\"name\":\"start_btn_callback\",\"tag\":2002,"), std::string::npos) << card;

    // The bot answers the hint, picks stage 1 and starts it.
    r = run({"--headless", "--frames", "600", "--seed", kSeed, "--start", "8", "--bot", "--save",
             (dir / "bot-save").string(), "--strict-assets", "--dump", path("bot.jsonl"), "--dump-every",
             "10"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The bot's timing is not fixed here: 600 frames dumped every 10 give 60 lines, and it is
    // enough that some line shows the card and some line shows the stage. The bot has a save
    // folder of its own, so it does not start from the store of the scripted run above.
    std::string all = readAll(dir / "bot.jsonl");
    EXPECT_NE(all.find("\"scene\":\"PrePlayScene\",\"nextScene\":9,"), std::string::npos);
    EXPECT_NE(all.find("\"scene\":\"TrainingScene\",\"nextScene\":6,"), std::string::npos);
}

// The bot clears the shipped stage 1 from its card, pressing start by name: the stars and the next
// stage's lock are stored, the results show the stars, and next leads to stage 2's card.
TEST_F(DriverTest, TheBotClearsStageOneFromItsCardAndNextLeadsToStageTwo) {
    // Dumping at every frame means that no short-lived screen is missed and that the first line
    // with a wanted state is the first frame that has it.
    Result r =
        run({"--headless", "--frames", "2300", "--seed", kSeed, "--start", "9", "--stage", "1", "--bot",
             "--save", save(), "--strict-assets", "--dump", path("stage.jsonl"), "--dump-every", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(readAll(dir / "stage.jsonl"));
    std::vector<std::string> screens;
    std::string results, nextCard;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // Builds the list of screens visited: cut-ins are left out and repeats in a row are folded
        // into one. PrePlayScene, PrePlayScene, CutinScene, TrainingScene thus gives two entries.
        // The match refers into line, so the name is copied into screens before line is read
        // again.
        if (std::regex_search(line, m, std::regex("\"scene\":\"(\\w+)\"")) && m[1] != "CutinScene" &&
            (screens.empty() || screens.back() != m[1])) {
            screens.push_back(m[1]);
        }
        // Takes the first frame on which an overlay is open and the menu is enabled. An earlier
        // frame, with the overlay up but the buttons still off, would not yet show the finished
        // results.
        if (results.empty() && line.find("\"overlay\":{") != std::string::npos &&
            line.find("\"menuEnabled\":true") != std::string::npos) {
            results = line;
        }
        if (nextCard.empty() && line.find("\"scene\":\"PrePlayScene\"") != std::string::npos &&
            line.find("\"stage\":2,") != std::string::npos) {
            nextCard = line;
        }
    }
    // Must stop the test here: the next check takes begin() + 3, which is past the end of a
    // shorter list.
    ASSERT_GE(screens.size(), 3u);
    // Compares the first three screens and leaves any later ones open, because the bot goes on
    // playing until frame 2300 and may already have left the second card.
    EXPECT_EQ(std::vector<std::string>(screens.begin(), screens.begin() + 3),
              (std::vector<std::string>{"PrePlayScene", "TrainingScene", "PrePlayScene"}));
    ASSERT_FALSE(results.empty()) << "no results with their buttons awake";
    EXPECT_NE(results.find("\"stage\":1,"), std::string::npos);
    EXPECT_NE(results.find("\"playState\":4,"), std::string::npos);
    // None are left to show, and the next check rules out that none were shown; together they say
    // that the star display has finished with at least one star.
    EXPECT_NE(results.find("\"starsToShow\":0,"), std::string::npos) << results;
    EXPECT_EQ(results.find("\"starsShown\":0,"), std::string::npos) << "the stars are shown: " << results;
    EXPECT_NE(results.find("\"next\":true"), std::string::npos);
    EXPECT_NE(results.find("\"name\":\"rankingBtnCallback\""), std::string::npos);
    EXPECT_NE(results.find("\"stage_1_stars_1\":true"), std::string::npos) << results;
    EXPECT_NE(results.find("\"stage_2_lock\":true"), std::string::npos) << results;
    EXPECT_FALSE(nextCard.empty()) << "next did not lead to stage 2's card";
}

// A started attempt that nobody plays on runs out of time and goes back to the card: nothing of
// the stage is stored. The run file keeps the stage it started on, and verifies.
TEST_F(DriverTest, AnAttemptThatRunsOutOfTimeReturnsToTheCardWithNothingStored) {
    // One press at frame 10 starts the attempt and nothing follows it, so the remaining frames up
    // to 4300 let the clock run out.
    writeFile(dir / "start.txt", "10 press ccTouchBegan\n");
    Result r = run({"--headless", "--frames", "4300", "--seed", kSeed, "--start", "6", "--stage", "1",
                    "--input", path("start.txt"), "--save", save(), "--strict-assets", "--dump",
                    path("end.json"), "--record", path("timeout.run")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string end = readAll(dir / "end.json");
    EXPECT_EQ(end.rfind("{\"frame\":4300,\"scene\":\"PrePlayScene\",\"nextScene\":9,", 0), 0u) << end;
    EXPECT_NE(end.find("\"stage\":1,"), std::string::npos);
    // The key is cut off before its end on purpose: with no closing quote it matches any key that
    // begins this way, such as the stage_1_stars_1 stored by a cleared stage.
    EXPECT_EQ(end.find("\"stage_1_stars"), std::string::npos) << end;
    EXPECT_EQ(end.find("\"stage_2_lock"), std::string::npos) << end;
    // The newlines on both sides make this a whole line, so stage 10 would not pass for stage 1.
    EXPECT_NE(readAll(dir / "timeout.run").find("\nstage 1\n"), std::string::npos);
    r = run({"--verify", path("timeout.run")});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(DriverTest, SameSeedAndInputGiveTheSameDumpsByteForByte) {
    std::vector<std::string> runs;
    // The two runs differ in their dump file and save folder alone. With a shared folder the
    // second would start from the store left by the first, and the dumps could differ for that
    // reason.
    for (const char* name : {"a", "b"}) {
        Result r = play(
            "660", {"--input", kScript, "--dump", path(std::string(name) + ".jsonl"), "--dump-every", "30"},
            std::string("save-") + name);
        ASSERT_EQ(r.status, 0) << r.err;
        runs.push_back(readAll(dir / (std::string(name) + ".jsonl")));
    }
    // 660 frames dumped every 30 make 22 lines. The count shows that there is something to
    // compare, as two empty files would be equal as well.
    EXPECT_EQ(std::count(runs[0].begin(), runs[0].end(), '\n'), 22);
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(DriverTest, RecordedRunVerifies) {
    Result r = play("900", {"--bot", "--record", path("bot.run")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string file = readAll(dir / "bot.run");
    // The header is matched from the first byte and in a fixed order: format, seed, start, data.
    // The value after data is left open, since it is not known here.
    EXPECT_EQ(file.rfind("tweebloom-run 1\nseed " + kSeed + "\nstart 7\ndata ", 0), 0u)
        << file.substr(0, 200);
    EXPECT_NE(file.find(" down 427 260 0\n"), std::string::npos) << "the bot's touches are recorded";
    // The final frame has a hash of its own, so a verification covers the run up to its last frame
    // and not just up to some earlier check.
    EXPECT_NE(file.find("\nhash 900 "), std::string::npos);
    EXPECT_NE(file.find("\nend 900\n"), std::string::npos);

    Result v = run({"--verify", path("bot.run")});
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_NE(v.out.find("verified 900 frames"), std::string::npos) << v.out;
}

TEST_F(DriverTest, AFocusLossAndTheTapThatEndsItAreRecordedAndReplayed) {
    // The climb of the script, with the window losing and getting back its focus at frame 500 and
    // the pause pop-up's Continue pressed at 530.
    writeFile(dir / "paused.txt",
              readAll(kScript) + "500 background\n500 foreground\n530 press cancel_btn_callback\n");
    Result r = play("660", {"--input", path("paused.txt"), "--record", path("paused.run"), "--dump",
                            path("paused.jsonl"), "--dump-every", "30"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string file = readAll(dir / "paused.run");
    // The focus events must come back as neighbouring lines in the order they were given. The
    // press by button name is recorded as a touch, a down and an up at frame 530, so the run file
    // does not depend on the button's name.
    for (const char* line : {"\n500 background\n500 foreground\n", "\n530 down ", "\n530 up "}) {
        EXPECT_NE(file.find(line), std::string::npos) << line;
    }
    std::string dumps = readAll(dir / "paused.jsonl");
    // Frame 510 is the multiple of 30 that falls between the focus loss at 500 and the press at
    // 530.
    EXPECT_NE(dumps.find("{\"frame\":510,"), std::string::npos);
    EXPECT_NE(dumps.substr(dumps.find("{\"frame\":510,")).find("\"popups\":[\"info_return_confirm\"]"),
              std::string::npos)
        << "the pop-up waits for its tap";

    Result v = run({"--verify", path("paused.run")});
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_NE(v.out.find("verified 660 frames"), std::string::npos) << v.out;

    // Without the focus loss the same touches play another run: the pause is part of what replays.
    std::string plain = file;
    // Removes the text from the newline before the first event up to, but not including, the
    // newline after the second. That last newline stays and ends the previous line, so the file is
    // still well formed and fails for its state (status 1), not for its format (status 2).
    plain.erase(plain.find("\n500 background\n500 foreground"),
                std::string("\n500 background\n500 foreground").size());
    writeFile(dir / "plain.run", plain);
    Result p = run({"--verify", path("plain.run")});
    EXPECT_EQ(p.status, 1) << p.err;
}

TEST_F(DriverTest, ChangedInputLineIsCaughtAtTheFirstHashAfterIt) {
    Result r = play("600", {"--input", kScript, "--record", path("run")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string file = readAll(dir / "run");
    // The run now starts 40 frames later: the states part at frame 490, checked at 540.
    size_t at = file.find("\n490 down ");
    ASSERT_NE(at, std::string::npos) << file;
    // Overwrites four characters, the newline and 490, with four others, so nothing else in the
    // file moves. The recorded hashes stay as they were, which is what makes the changed touch
    // show.
    file.replace(at, 4, "\n530");
    writeFile(dir / "changed.run", file);

    Result v = run({"--verify", path("changed.run")});
    EXPECT_EQ(v.status, 1);
    EXPECT_NE(v.err.find("frame 540: the state differs"), std::string::npos) << v.err;
}

TEST_F(DriverTest, DamagedRunFilesSayWhatIsWrongInOneLine) {
    Result r = play("120", {"--record", path("run")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string file = readAll(dir / "run");
    // Works on a fresh copy for each call, so the damages do not add up, and changes the first
    // occurrence only. If the wanted text is absent, the file comes back whole; it would then
    // verify with status 0 and fail a case that expects 2.
    auto replaced = [&file](const std::string& from, const std::string& to) {
        std::string text = file;
        size_t at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    std::string crlf;
    for (char c : file) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // The numbers probe different limits. 9223372036854775807 is the largest signed 64-bit value,
    // so it can be read and is refused for not fitting the hashes; 99999999999999999999 is beyond
    // even the unsigned range, so reading it must fail. The first case is no damage at all: CRLF
    // line ends have to be accepted.
    const struct {
        const char* name;
        std::string text;
        const char* message;
        int status;
    } kCases[] = {
        {"line ends of another system", crlf, "verified 120 frames", 0},
        {"a later format", replaced("tweebloom-run 1", "tweebloom-run 2"), "format version 2;", 2},
        {"a format version past every number",
         replaced("tweebloom-run 1", "tweebloom-run 99999999999999999999"),
         "a run file of format version 99999999999999999999; this game reads version 1", 2},
        {"a seed past every number", replaced("seed " + kSeed, "seed 99999999999999999999999"),
         ":2: seed must be a whole number", 2},
        {"an end far past the hashes", replaced("end 120", "end 9223372036854775807"),
         "the end line says 9223372036854775807 frames, but the hashes stop at frame 120", 2},
        {"an end past the range", replaced("end 120", "end 99999999999999999999"),
         "end must be a frame count", 2},
        {"cut before its end", file.substr(0, file.find("end ")), "no end line", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "damaged.run", c.text);
        Result v = run({"--verify", path("damaged.run")});
        EXPECT_EQ(v.status, c.status) << v.err;
        // Success is reported on standard output and failure on standard error, so the expected
        // status decides where to look.
        EXPECT_NE((c.status ? v.err : v.out).find(c.message), std::string::npos) << v.err;
        if (c.status != 0) {
            EXPECT_EQ(std::count(v.err.begin(), v.err.end(), '\n'), 1) << v.err;
        }
    }
}

TEST_F(DriverTest, RunFileFromOtherDataSaysSoInOneLine) {
    Result r = play("120", {"--record", path("run")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The same game with one data file changed.
    fs::path other = dir / "resources";
    // The material folder is linked, as it stays the same, but data is copied: the extra file must
    // land in this folder and not in the built resources.
    fs::create_directories(other);
    fs::create_directory_symlink(fs::path(TWEEBLOOM_RESOURCES) / "material", other / "material");
    fs::copy(fs::path(TWEEBLOOM_RESOURCES) / "data", other / "data");
    writeFile(other / "data" / "Extra_Notes.xml", "<notes/>\n");
    Result v = run({"--verify", path("run"), "--data", other.string()});
    // One added file is enough, even though the recorded input is unchanged. Status 4 keeps this
    // apart from a state that differs (1) and a damaged run file (2).
    EXPECT_EQ(v.status, 4);
    EXPECT_NE(v.err.find("recorded with other data files"), std::string::npos) << v.err;
    EXPECT_EQ(std::count(v.err.begin(), v.err.end(), '\n'), 1) << v.err;
}

TEST_F(DriverTest, BadInputLineNamesFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    std::vector<Case> cases = {
        {"10 down 1 2\n12 tap 1 2\n", ":2: unknown event 'tap'"},
        {"5 background now\n", ":1: expected 'FRAME background|foreground|pause'"},
        {"5 press\n", ":1: expected 'FRAME press NAME [ID]'"},
        // A press is checked when it is due: the screen must have that button then.
        {"3 press no_such_button\n", ":1: frame 3: no button 'no_such_button' on GameScene"},
        {"# comment\n\n0 down 1 2\n", ":3: frame must be a whole number from 1"},
        {"5 down one 2\n", ":1: X and Y must be numbers"},
        {"5 up 1\n", ":1: expected 'FRAME down|move|up X Y [ID]'"},
        {"5 up 1 2 -1\n", ":1: touch id must be a whole number"},
    };
    for (const Case& c : cases) {
        writeFile(dir / "input.txt", c.text);
        // Five frames are enough to reach the press that is due at frame 3, whose error appears
        // during play rather than when the script is read.
        Result r = play("5", {"--input", path("input.txt")});
        EXPECT_EQ(r.status, 2) << c.text;
        // One line, the last (a press found wanting comes after the game's own log lines).
        std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
        // The search for the last line began at size - 2 to step over the closing newline. For
        // "a\nb\n" it finds the newline at index 1 and yields "b\n"; with a single line it finds
        // nothing, and npos + 1 wraps to 0, which takes the whole text.
        EXPECT_EQ(last.rfind("tweebloom: ", 0), 0u) << r.err;
        EXPECT_NE(last.find("input.txt" + std::string(c.message)), std::string::npos) << r.err;
    }
}

} // namespace

namespace {

// Extends the driver tests with a resource folder that holds extra patterns, for trying one
// pattern at a time with --pattern.
class PatternTest : public DriverTest {
protected:
    // A resource folder holding the built one's files and one more endless pattern file: the trial's
    // fixtures.
    std::string resourcesWithFixtures() {
        fs::path built(TWEEBLOOM_RESOURCES);
        fs::path root = dir / "resources";
        fs::create_directories(root / "data");
        // The target is made absolute because a relative link is resolved from the folder that
        // holds the link, not from the working directory. Creating a link that already exists
        // throws, so call this method once per dir.
        fs::create_directory_symlink(fs::absolute(built / "material"), root / "material");
        int last = 0;
        for (const auto& entry : fs::directory_iterator(built / "data")) {
            std::string name = entry.path().filename().string();
            // Global_Data.xml is left out of the links because a changed version is written below.
            // Writing through a link would alter the built file itself.
            if (name != "Global_Data.xml") {
                fs::create_symlink(fs::absolute(entry.path()), root / "data" / name);
            }
            // The prefix is 17 characters long, so the four digits start at index 17:
            // Inf_Stair_Patten_0012.xml gives 12. The highest number is kept because a directory
            // is listed in no fixed order.
            if (name.rfind("Inf_Stair_Patten_", 0) == 0) {
                last = std::max(last, std::stoi(name.substr(17, 4)));
            }
        }
        std::string global = readAll(built / "data" / "Global_Data.xml");
        // The stated pattern number and the new file's number go up together. If the highest file
        // is 12, the element becomes 13 and the fixture is stored as Inf_Stair_Patten_0013.xml.
        global = std::regex_replace(global, std::regex("<InfPattenNum>[0-9]+</InfPattenNum>"),
                                    "<InfPattenNum>" + std::to_string(last + 1) + "</InfPattenNum>");
        writeFile(root / "data" / "Global_Data.xml", global);
        char fixture[40];
        // Pads to four digits to match the names read above. The buffer has room to spare: 17
        // characters of prefix, 4 digits, 4 for the extension and the closing zero make 26.
        std::snprintf(fixture, sizeof fixture, "Inf_Stair_Patten_%04d.xml", last + 1);
        fs::copy_file(std::string(TWEEBLOOM_TEST_FIXTURES) + "/app/trial-patterns.xml",
                      root / "data" / fixture);
        return root.string();
    }
};

TEST_F(PatternTest, BotClimbsOnePatternFromTheStartRowAndReportsItsTouches) {
    Result r = run({"--headless", "--bot", "--pattern", "lv01_00", "--save", save(), "--strict-assets",
                    "--dump", path("end.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch top;
    // The groups are the floor reached, the number of floors and the touches. They point into
    // r.out, so r must stay unchanged while top is in use.
    ASSERT_TRUE(std::regex_search(
        r.out, top,
        std::regex("pattern lv01_00: climbed to floor ([0-9]+) of ([0-9]+) with ([0-9]+) touches")))
        << r.out;
    EXPECT_EQ(top[1], top[2]);
    // Nine floors, each a jump up at least.
    EXPECT_GE(std::stoi(top[3]), std::stoi(top[2])) << r.out;
    // The run stops once the bird stands on the top: long before the two minutes it may take.
    std::string dump = readAll(dir / "end.json");
    // At 60 frames a second two minutes are 7200 frames, so a final dump with that number would
    // mean the run had used up its time.
    EXPECT_EQ(dump.find("{\"frame\":7200,"), std::string::npos) << dump.substr(0, 80);
    EXPECT_NE(dump.find("\"canDoubleJump\":false"), std::string::npos)
        << "no ability the pattern does not ask for";
}

TEST_F(PatternTest, PatternsNoBirdCanClimbFailWithTheHighestFloor) {
    std::string data = resourcesWithFixtures();
    struct Case {
        const char* id;
        int status;
        const char* report;
    };
    const Case cases[] = {
        {"trial_gap_over_triple", 5,
         "tweebloom: pattern trial_gap_over_triple: highest floor reached 1 of 8"},
        // Without the double jump it needs; with it, the same rows are climbed.
        {"trial_needs_double_jump", 5,
         "tweebloom: pattern trial_needs_double_jump: highest floor reached 1 of 5"},
        {"trial_double_jump_given", 0, "pattern trial_double_jump_given: climbed to floor 5 of 5 with "},
    };
    for (const Case& c : cases) {
        // The fixed seed makes a failed climb repeatable, and 2400 frames, 40 s, limit how long
        // the bot keeps trying a pattern it cannot finish.
        Result r = run({"--headless", "--bot", "--pattern", c.id, "--data", data, "--save", save(), "--seed",
                        kSeed, "--frames", "2400"});
        EXPECT_EQ(r.status, c.status) << c.id << ": " << r.err;
        EXPECT_NE((c.status ? r.err : r.out).find(c.report), std::string::npos) << r.out << r.err;
    }
}

TEST_F(PatternTest, UnclimbedOrUnknownPatternFails) {
    // Thirty frames end before the intro does: the bird never stands on the start row.
    Result r = run({"--headless", "--bot", "--pattern", "lv01_00", "--frames", "30", "--save", save()});
    // Running out of frames before the climb begins gives the same status as a climb that falls
    // short; the message tells them apart.
    EXPECT_EQ(r.status, 5);
    EXPECT_NE(
        r.err.find("\ntweebloom: pattern lv01_00: the bird never stood on the start row (out of frames)\n"),
        std::string::npos)
        << r.err;

    r = run({"--headless", "--bot", "--pattern", "no_such_pattern", "--save", save()});
    EXPECT_EQ(r.status, 5);
    EXPECT_NE(r.err.find("tweebloom: no endless pattern 'no_such_pattern'"), std::string::npos) << r.err;
}

} // namespace

// Watching in the window (SDL's dummy video driver here) plays the recording at its own pace and
// checks the same hashes as it goes; a tampered run is named at the frame where it parts.
TEST_F(DriverTest, AReplayWatchedInTheWindowChecksItsHashesAsItGoes) {
    Result r = play("240", {"--input", kScript, "--record", path("run")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string file = readAll(dir / "run");
    size_t at = file.find("\nhash 180 ");
    ASSERT_NE(at, std::string::npos) << file;
    std::string tampered = file;
    // The searched text is 10 characters long, newline included, so at + 10 is the first character
    // of the hash value. Four characters are overwritten with zeros, or with ones if they were
    // zeros already, so that the value is sure to change. The touches stay as recorded.
    tampered.replace(at + 10, 4, tampered.compare(at + 10, 4, "0000") == 0 ? "1111" : "0000");
    writeFile(dir / "tampered.run", tampered);

    // Without --close-at-end the window would not be told to close after the recording. A machine
    // that cannot open a window skips the rest of the test, which is not counted as a failure.
    Result watched = run({"--replay", path("run"), "--close-at-end", "--window", "240x320"});
    if (watched.status != 0 && watched.err.find("no window") != std::string::npos) {
        GTEST_SKIP() << "no video driver";
    }
    EXPECT_EQ(watched.status, 0) << watched.err;
    EXPECT_NE(watched.out.find("verified 240 frames"), std::string::npos) << watched.out;

    Result differs = run({"--replay", path("tampered.run"), "--close-at-end", "--window", "240x320"});
    EXPECT_EQ(differs.status, 1);
    // The play itself is the same as in the untouched recording, so the difference has to be named
    // at the altered hash, frame 180, and not at the end of the run.
    EXPECT_NE(differs.err.find("frame 180: the state differs"), std::string::npos) << differs.err;

    // A replay in the window and a headless run exclude each other, so the pair is refused as a
    // wrong use of options, with status 2.
    Result both = run({"--replay", path("run"), "--headless"});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--replay watches"), std::string::npos) << both.err;
}

// The daily climb is the day's own: the same for every clock of that day (another player's machine
// starts at another moment), and another world on another day.
TEST_F(DriverTest, TheDailyClimbIsTheSameForEveryoneOnItsDayAndAnotherTheNextDay) {
    struct Climb {
        const char* name;
        const char* seed;
        const char* date;
    };
    // Each comparison changes one thing: one and two share the date but not the seed, while one
    // and next share the seed but not the date.
    const Climb climbs[] = {{"one", "1429980028000", "2026-03-15"},
                            {"two", "1767225600123", "2026-03-15"},
                            {"next", "1429980028000", "2026-03-16"}};
    std::map<std::string, std::string> hashes;
    for (const Climb& c : climbs) {
        Result r = run({"--headless", "--frames", "3600", "--seed", c.seed, "--daily", c.date, "--bot",
                        "--save", path(std::string("save-") + c.name), "--record", path(c.name), "--dump",
                        path(c.name) + ".json", "--strict-assets"});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string file = readAll(dir / c.name);
        EXPECT_NE(file.find(std::string("\ndaily ") + c.date + "\n"), std::string::npos);
        std::string& h = hashes[c.name];
        // Gathers the hash lines alone, since the rest of the file may differ between seeds. The
        // text starts after the leading newline and runs through the closing one: with at 10 and
        // the next newline at 30, it takes 20 characters from 11 to 30. That closing newline can
        // in turn begin the next match, so the search resumes at at + 1.
        for (size_t at = file.find("\nhash "); at != std::string::npos; at = file.find("\nhash ", at + 1)) {
            h += file.substr(at + 1, file.find('\n', at + 1) - at);
        }
        EXPECT_NE(readAll(dir / (std::string(c.name) + ".json")).find(std::string("\"daily\":\"") + c.date),
                  std::string::npos);
    }
    EXPECT_EQ(hashes["one"], hashes["two"]);
    // Also guards the check before it: if no hash lines had been found, the strings would be empty
    // and equal, and this would fail.
    EXPECT_NE(hashes["one"], hashes["next"]);
    Result v = run({"--verify", path("two")});
    EXPECT_EQ(v.status, 0) << v.err;

    // The date has the right form but does not exist, as February has no 30th day. It must be
    // refused when the options are read and not be moved to a day in March.
    Result bad = run({"--headless", "--frames", "10", "--daily", "2026-02-30"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--daily needs a date"), std::string::npos) << bad.err;
}

// A climb that beats the bird's best is kept in the save folder as a run file that verifies, its
// floor in the store and the dump; leaving by the return button ends a climb too.
TEST_F(DriverTest, ABestClimbIsKeptAsARunFileThatVerifies) {
    // The bot climbs until the script presses the return button at frame 1200 and answers at 1230.
    // The run goes on to frame 1400, which leaves time for the climb to end and be stored.
    writeFile(dir / "leave", "1200 press retry_callback\n1230 press ok_btn_callback\n");
    Result r =
        run({"--headless", "--frames", "1400", "--seed", "1429980028000", "--start", "7", "--bot", "--input",
             path("leave"), "--save", save(), "--dump", path("dump.json"), "--strict-assets"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string dump = readAll(dir / "dump.json");
    ASSERT_TRUE(fs::exists(dir / "save" / "best-100101.run")) << r.err;
    size_t at = dump.find("\"ROGUE_BEST_FLOOR_100101\":");
    ASSERT_NE(at, std::string::npos) << dump.substr(0, 400);
    // The key with its quotes and colon is 26 characters long, so the number starts at at + 26.
    // atoi stops at the first character that is not a digit and gives 0 if there is no number,
    // which the next check would catch.
    int floor = std::atoi(dump.c_str() + at + 26);
    EXPECT_GT(floor, 0);
    Result v = run({"--verify", (dir / "save" / "best-100101.run").string()});
    EXPECT_EQ(v.status, 0) << v.err;

    // The next run of the bird shows the height to beat.
    Result again = play("60", {"--dump", path("again.json")});
    // This run used play's default folder name, save, where the best climb was just found, so it
    // reads the store of the first run.
    ASSERT_EQ(again.status, 0) << again.err;
    std::string next = readAll(dir / "again.json");
    EXPECT_NE(next.find("\"floor\":0"), std::string::npos);
    EXPECT_NE(next.find("\"bestFloor\":" + std::to_string(floor)), std::string::npos) << next.substr(0, 300);
}
