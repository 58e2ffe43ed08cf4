/*
 * Runs the game program headless with scripted or bot input and checks the bird selection through
 * two outputs: the JSON lines it dumps and the key-value store it saves. A test usually writes a
 * store and an input script first, launches the program, then splits the dump into lines and
 * searches them as plain text, so the expected fragments also fix the order of the keys. The store
 * is shared by consecutive runs of one test, which is how a later launch sees what an earlier one
 * bought. One test spawns the program by itself because it has to kill it in the middle of a run.
 */
#include "ProgramFixture.h"

#include "engine/KeyValueStore.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <regex>
#include <spawn.h>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using program::readAll;
using program::Result;
using Store = std::map<std::string, eng::KeyValueStore::Value>;

// Kept as text because it goes straight into the argument lists. The title test needs it to be the
// same in both of its runs, so that the button is ready on the same frame.
const std::string kSeed = "1429980005000";

// A stored value is a type and a text, which is why the tests below compare with strings such as
// "200" and not with numbers.
eng::KeyValueStore::Value intValue(int v) {
    return {eng::KeyValueStore::Type::Int, std::to_string(v)};
}
eng::KeyValueStore::Value boolValue(bool v) {
    return {eng::KeyValueStore::Type::Bool, v ? "true" : "false"};
}

// The bird selection as the program shows it: started on it with --start 1 from a save of its own.
class BirdSelectProgramTest : public program::ProgramFixture {
protected:
    // A player past the first roulette: the miner in the root bird's first slot, `crystals` held,
    // the selection's greeting already seen.
    void writeSave(int crystals) const {
        // The store is built from nothing and replaces the file, so a test starts with these keys
        // and no others.
        Store store;
        store["FIRST_TIME_RUN_TWEEBLOOM_ROUGE"] = boolValue(true);
        // The same 34 that the bot test expects its first roulette to select and store.
        store["ROOTBIRD_ABLILITY_SLOT_0"] = intValue(34);
        // The digit before _TOKEN is the slot's index: this one marks slot 0 as owned, and the
        // unlock test waits for the same key with a 1.
        store["EXP_100101_RPG_EXP_MAIN_SPECIAL_0_TOKEN"] = boolValue(true);
        store["GAME_CRYSTAL_NUM"] = intValue(crystals);
        store["i_info_select_3"] = intValue(1);
        store["i_info_select_1"] = intValue(1);
        // The stream below creates no directories, and a failed open would go unnoticed here.
        fs::create_directories(save());
        std::ofstream(fs::path(save()) / "store.kv", std::ios::binary)
            << eng::KeyValueStore::serialize(store);
    }
    // Callers look keys up with at(), so a key missing from the file throws and fails the test
    // instead of passing for an empty value.
    Store readSave() const {
        Store store;
        eng::KeyValueStore::parse(readAll(fs::path(save()) / "store.kv"), store);
        return store;
    }
    // A script line is a frame, the word press and a callback name, with the button's tag after a
    // colon where several share the name. The path is the same for each call, so a new script
    // replaces the last one; write it after the run that used the old one.
    std::string writeInput(const std::string& lines) const {
        const std::string path = (dir / "input.txt").string();
        std::ofstream(path) << lines;
        return path;
    }
    // With a dump every 10 frames, the frames asked of at() have to be multiples of 10.
    std::vector<std::string> args(int frames, const std::string& input, const std::string& dump) const {
        return {"--headless",   "--frames", std::to_string(frames), "--seed",  kSeed, "--start", "1",
                "--save",       save(),     "--strict-assets",      "--input", input, "--dump",  dump,
                "--dump-every", "10"};
    }
    // The newline that ends the text adds no empty element, so back() is the last frame dumped.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }
    // The comma closing the head keeps frame 20 from matching frame 200, and rfind from position 0
    // accepts a match at the start of the line alone. A frame that was not dumped gives an empty
    // string, in which no expected fragment is found.
    static std::string at(const std::vector<std::string>& dumps, int frame) {
        const std::string head = "{\"frame\":" + std::to_string(frame) + ",";
        for (const std::string& d : dumps) {
            if (d.rfind(head, 0) == 0) {
                return d;
            }
        }
        return "";
    }
};

// The dumps are taken around the presses: frame 20 is before the bird is pressed at 30, frame 60
// shows the dialog before OK is pressed at 90, and frame 400 is long after it.
TEST_F(BirdSelectProgramTest, TheGridOpensABirdPressedByNameAndOkStartsRoguePlayWithIt) {
    writeSave(700);
    const std::string dump = (dir / "select.jsonl").string();
    // The tag is the bird's id less 100000, so 44 opens bird 100044. In the dialog 300 is OK and
    // 301, used in the next test, is cancel.
    Result r = run(args(400, writeInput("30 press bird_btn_callback:44\n90 press btn_callback:300\n"), dump));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = lines(readAll(dump));
    const std::string grid = at(dumps, 20);
    EXPECT_EQ(grid.rfind("{\"frame\":20,\"scene\":\"BirdSelectScene\",\"nextScene\":1,\"playMode\":2,", 0),
              0u)
        << grid;
    EXPECT_NE(
        grid.find(
            "\"crystals\":700,\"trainedBirds\":11,\"birds\":[{\"id\":100101,\"tier\":0,\"stars\":0,"
            "\"rewardDot\":true,\"progress\":0,\"complete\":false},{\"id\":100044,\"tier\":0,\"stars\":1,"),
        std::string::npos)
        << grid;
    EXPECT_NE(grid.find("{\"id\":100084,\"tier\":3,\"stars\":4,\"rewardDot\":false,"), std::string::npos);
    // The dump has a "confirm" object when the dialog is open, so its absence means the plain
    // grid.
    EXPECT_EQ(grid.find("\"confirm\":"), std::string::npos);
    EXPECT_NE(grid.find("{\"name\":\"bird_btn_callback\",\"tag\":44,"), std::string::npos);
    const std::string dialog = at(dumps, 60);
    EXPECT_NE(
        dialog.find("\"confirm\":{\"bird\":100044,\"firstRun\":false,\"slots\":[{\"index\":0,\"item\":30,"
                    "\"unlocked\":true,\"price\":0,\"usable\":false,\"progress\":100,\"reroll\":false},"),
        std::string::npos)
        << dialog;
    const std::string play = dumps.back();
    EXPECT_EQ(play.rfind("{\"frame\":400,\"scene\":\"GameScene\",\"nextScene\":7,", 0), 0u)
        << play.substr(0, 120);
    // The bird chosen in the dialog is the one that plays, not the root bird 100101.
    EXPECT_NE(play.find("\"playerBid\":100044,"), std::string::npos);
}

TEST_F(BirdSelectProgramTest, CancelReturnsToTheGrid) {
    writeSave(700);
    const std::string dump = (dir / "cancel.jsonl").string();
    Result r = run(args(120, writeInput("30 press bird_btn_callback:36\n90 press btn_callback:301\n"), dump));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = lines(readAll(dump));
    // Proves the dialog was open between the two presses; without this, its absence at the end
    // would say nothing about cancel.
    EXPECT_NE(at(dumps, 60).find("\"confirm\":{\"bird\":100036,"), std::string::npos);
    const std::string back = dumps.back();
    EXPECT_EQ(back.rfind("{\"frame\":120,\"scene\":\"BirdSelectScene\",", 0), 0u);
    EXPECT_EQ(back.find("\"confirm\":"), std::string::npos);
    // The [^}]* cannot leave the button's own object, so the three flags are those of
    // return_callback and not of a button listed after it.
    std::regex returnButton(
        "\\{\"name\":\"return_callback\",[^}]*\"enabled\":true,\"visible\":true,\"covered\":false");
    EXPECT_TRUE(std::regex_search(back, returnButton)) << back;
}

// A player past the first roulette goes from the title's ROGUE button through the transit scene
// to the grid (it used to stay on the transit's splash).
TEST_F(BirdSelectProgramTest, AReturningPlayersRogueButtonLeadsFromTheTitleToTheGrid) {
    writeSave(700);
    // Unlike args(), this passes no --start, so the program opens on its title.
    auto title = [this](const std::string& input, int frames, const std::string& dump) {
        return run({"--headless", "--frames", std::to_string(frames), "--seed", kSeed, "--save", save(),
                    "--strict-assets", "--input", input, "--dump", dump, "--dump-every", "10"});
    };
    // The first dumped frame on which the title's ROGUE button can be pressed.
    const std::string waiting = (dir / "title.jsonl").string();
    Result r = title(writeInput(""), 900, waiting);
    ASSERT_EQ(r.status, 0) << r.err;
    // The captured group is the frame number, and the flags are again held to the button's own
    // object.
    const std::regex ready("^\\{\"frame\":(\\d+),.*\\{\"name\":\"direct_start_btn2_callback\",[^}]*"
                           "\"enabled\":true,\"visible\":true,\"covered\":false");
    int frame = 0;
    for (const std::string& d : lines(readAll(waiting))) {
        std::smatch m;
        if (std::regex_search(d, m, ready)) {
            frame = std::stoi(m[1]);
            break;
        }
    }
    // Zero doubles as "not found", since the loop leaves it untouched when no line matches.
    ASSERT_GT(frame, 0) << "the title never offered its ROGUE button";

    const std::string dump = (dir / "rogue.jsonl").string();
    // The press comes one frame after the button was seen ready: if that was frame 240, the script
    // presses at 241 and the run ends at 540.
    r = title(writeInput(std::to_string(frame + 1) + " press direct_start_btn2_callback\n"), frame + 300,
              dump);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string last = lines(readAll(dump)).back();
    EXPECT_NE(last.find("\"scene\":\"BirdSelectScene\",\"nextScene\":1,"), std::string::npos)
        << last.substr(0, 120);
    EXPECT_EQ(last.find("\"confirm\":"), std::string::npos)
        << "no dialog opens by itself after the first run";
}

// From a fresh save the bot meets the root bird's dialog, buys the first slot with the title's 500
// crystals, watches its roulette and starts rogue play with the root bird.
TEST_F(BirdSelectProgramTest, TheBotGoesThroughTheFirstRouletteIntoRoguePlay) {
    // No writeSave here: the missing store is what makes this a first run.
    const std::string dump = (dir / "bot.jsonl").string();
    Result r = run({"--headless", "--frames", "1300", "--seed", kSeed, "--start", "1", "--bot", "--save",
                    save(), "--strict-assets", "--dump", dump, "--dump-every", "10"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = lines(readAll(dump));
    EXPECT_NE(dumps.front().find("\"confirm\":{\"bird\":100101,\"firstRun\":true,"), std::string::npos);
    // The roulette is on screen for part of the run, so all dumped frames are searched and one
    // match is enough.
    bool rolled = false;
    for (const std::string& d : dumps) {
        rolled = rolled || d.find("\"roulette\":{\"selected\":34,") != std::string::npos;
    }
    EXPECT_TRUE(rolled) << "the first roulette gives the miner";
    const std::string play = dumps.back();
    EXPECT_NE(play.find("\"scene\":\"GameScene\""), std::string::npos) << play.substr(0, 120);
    EXPECT_NE(play.find("\"playerBid\":100101,"), std::string::npos);
    const Store store = readSave();
    EXPECT_EQ(store.at("FIRST_TIME_RUN_TWEEBLOOM_ROUGE").text, "true");
    EXPECT_EQ(store.at("ROOTBIRD_ABLILITY_SLOT_0").text, "34");
    EXPECT_EQ(store.at("GAME_CRYSTAL_NUM").text, "0");
}

// The slot and its price are one write: a process killed the moment the crystals are gone has the
// slot too, and opening the dialog again charges nothing more.
TEST_F(BirdSelectProgramTest, AnUnlockCostsItsPriceOnceEvenWhenTheProcessIsKilledRightAfter) {
    // The slot costs 1000: 1200 held before the unlock, 200 expected after it.
    writeSave(1200);
    const std::string input = writeInput("30 press bird_btn_callback:101\n80 press unlock_callback:101\n");
    std::vector<std::string> argv = {TWEEBLOOM_BIN};
    // So many frames keep the child running well past the press at frame 80, leaving time to kill
    // it.
    for (const std::string& a : args(20000, input, (dir / "killed.jsonl").string())) {
        argv.push_back(a);
    }
    // These pointers lead into the strings of argv, which must not grow or change until the spawn
    // is done. The list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> raw;
    for (std::string& a : argv) {
        raw.push_back(a.data());
    }
    raw.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, raw[0], &files, nullptr, raw.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    // Kill it as soon as the purse or the slot has changed on disk: both have, or neither.
    Store seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool changed = false;
    while (!changed && std::chrono::steady_clock::now() < deadline) {
        Store now;
        // A read that does not parse is skipped and tried again a millisecond later. Until the
        // unlock the file holds 1200 and no token for slot 1, so neither condition is true.
        if (eng::KeyValueStore::parse(readAll(fs::path(save()) / "store.kv"), now) &&
            (now.at("GAME_CRYSTAL_NUM").text != "1200" ||
             now.count("EXP_100101_RPG_EXP_MAIN_SPECIAL_1_TOKEN"))) {
            changed = true;
            ::kill(child, SIGKILL);
            // Keeps the very contents that triggered the kill, to be checked after the child is
            // gone.
            seen = now;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Waiting for the child to end also means that nothing writes to the save when it is read
    // again below.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(changed) << "the unlock was never stored";
    // A run that ended by itself could have stored the rest on its way out, and would prove
    // nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before it was killed";
    EXPECT_EQ(seen.at("GAME_CRYSTAL_NUM").text, "200");
    ASSERT_TRUE(seen.count("EXP_100101_RPG_EXP_MAIN_SPECIAL_1_TOKEN"))
        << "the price was stored without the slot";
    EXPECT_EQ(seen.at("EXP_100101_RPG_EXP_MAIN_SPECIAL_1_TOKEN").text, "true");
    EXPECT_EQ(readSave().at("GAME_CRYSTAL_NUM").text, "200");

    // The next launch shows the slot bought; nothing is for sale at 200 and nothing more is paid.
    const std::string dump = (dir / "again.jsonl").string();
    // Same save, but the script just opens the dialog and does not press unlock, so a fall below
    // 200 could come from opening it alone.
    Result r = run(args(80, writeInput("30 press bird_btn_callback:101\n"), dump));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string again = lines(readAll(dump)).back();
    EXPECT_NE(
        again.find("{\"index\":1,\"item\":63,\"unlocked\":true,\"price\":0,\"usable\":false,\"progress\":100,"
                   "\"reroll\":true}"),
        std::string::npos)
        << again;
    EXPECT_NE(again.find("\"crystals\":200,"), std::string::npos);
    EXPECT_EQ(readSave().at("GAME_CRYSTAL_NUM").text, "200");
}

} // namespace
