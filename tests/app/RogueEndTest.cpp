// The end of a rogue run in the real program: the bot dies, takes the revive, dies again, sees the
// results and collects them; a kill of the process before the collect pays the crystals once.

#include "ProgramFixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <thread>

using namespace program;

namespace {

// The golden runs' data (tests/golden): its first minutes lose every heart quickly.
const std::string kSeed = "1429980077000";

// Both parts are kept as text, with the type as the tag that stood in the file; intOf turns a
// value into a number where a test needs one.
struct StoreValue {
    std::string type, value;
};

// The store file: "TYPE KEYLENGTH KEY VALUELENGTH VALUE" lines after its header.
std::map<std::string, StoreValue> readStore(const fs::path& path) {
    std::map<std::string, StoreValue> values;
    std::istringstream in(readAll(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string type, key, value;
        size_t keyLength = 0, valueLength = 0;
        // Fields are split at white space and the two lengths are read only to step over them. The
        // line "f 3 ABC 3 1.5" gives key ABC with type f and value 1.5. A line that does not yield
        // all five fields is skipped, and a repeated key keeps its last value.
        if (fields >> type >> keyLength >> key >> valueLength >> value) {
            values[key] = {type, value};
        }
    }
    return values;
}

int intOf(const std::map<std::string, StoreValue>& store, const std::string& key) {
    auto it = store.find(key);
    // An absent key counts as 0, so a test that must tell absent from zero has to look in the map
    // itself. stoi throws if the text does not start with a number.
    return it == store.end() ? 0 : std::stoi(it->second.value);
}

} // namespace

// Adds a data folder put together from two places and the common command line for a rogue run. The
// seed and the bot are the same each time, so the tests differ in the number of frames and in what
// they do with the run.
class RogueEndTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        root = dir / "root";
        fs::create_directories(root);
        // Links join the golden data and the real material under one root that --data can name.
        // The fixture's remove_all deletes the links themselves and does not follow them, so the
        // shared folders survive the clean-up.
        fs::create_directory_symlink(fs::path(TWEEBLOOM_GOLDEN_DATA), root / "data");
        fs::create_directory_symlink(fs::path(TWEEBLOOM_RESOURCES) / "material", root / "material");
    }
    std::vector<std::string> rogue(const std::string& frames) const {
        return {"--headless", "--frames", frames,        "--seed", kSeed,  "--start",        "7",
                "--bot",      "--data",   root.string(), "--save", save(), "--strict-assets"};
    }
    fs::path root;
};

TEST_F(RogueEndTest, ARunLosesItsHeartsRevivesOnceDiesAgainAndCollectsItsResults) {
    // The frames must be enough for both deaths and the whole results screen. With a dump every 10
    // frames, a state that lasts for less than that can fall between two dumps.
    std::vector<std::string> args = rogue("9000");
    args.insert(args.end(), {"--dump", (dir / "d.jsonl").string(), "--dump-every", "10"});
    Result r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;

    std::istringstream dumps(readAll(dir / "d.jsonl"));
    std::string line, last;
    // The first three flags form a chain: revived counts only after offered, and overAfterRevive
    // only after revived, so the order of events is checked as well as their presence.
    bool offered = false, revived = false, overAfterRevive = false, results = false;
    while (std::getline(dumps, line)) {
        bool reviveLeft = line.find("\"reviveAvailable\":true") != std::string::npos;
        if (line.find("\"playState\":3") != std::string::npos && reviveLeft) {
            offered = true;
        }
        if (offered && line.find("\"playState\":1") != std::string::npos && !reviveLeft) {
            revived = true;
        }
        if (revived && line.find("\"playState\":4") != std::string::npos) {
            overAfterRevive = true;
            EXPECT_EQ(line.find("\"playState\":3"), std::string::npos);
        }
        results = results || line.find("\"results\":{") != std::string::npos;
        // Kept for the checks after the loop, which ask how things stand in the final dump.
        last = line;
    }
    EXPECT_TRUE(offered);
    EXPECT_TRUE(revived);
    EXPECT_TRUE(overAfterRevive) << "the second death ends the run";
    EXPECT_TRUE(results);
    EXPECT_NE(last.find("\"collecting\":false"), std::string::npos);
    // This looks for two neighbouring fields as one piece of text, so it depends on the order in
    // which the dump writes them.
    EXPECT_NE(last.find("\"crystalGain\":0,\"collecting\":false"), std::string::npos)
        << "everything collected";

    auto store = readStore(fs::path(save()) / "store.kv");
    EXPECT_EQ(intOf(store, "GAME_CRYSTAL_NUM_PLUS"), 0);
    EXPECT_GT(intOf(store, "EXP_100101_RPG_EXP_JUMP"), 0);
    EXPECT_EQ(intOf(store, "EXP_100101_RPG_EXP_GO_LEVELS"), intOf(store, "EXP_0_RPG_EXP_GO_LEVELS"));
    // The subscript adds an empty entry when the key is missing, so that case fails on the type,
    // and the map cannot be const here.
    EXPECT_EQ(store["EXP_100101_RPG_EXP_FLY_TIME"].type, "f");
}

TEST_F(RogueEndTest, AKillBetweenTheGainAndTheCollectPaysTheCrystalsOnceAtTheNextStart) {
    // The run plays on its own; it is killed as soon as its end has been saved (the experience and
    // the pending crystals go in one flush), before the results are collected.
    std::vector<std::string> args = rogue("20000");
    // Forked by hand because the test needs the process id to kill the run midway, whereas
    // runProgram waits until the command has ended.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int out = ::open((dir / "kill.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        std::vector<char*> argv;
        std::string bin = TWEEBLOOM_BIN;
        // The argument list holds pointers into bin and args, so neither may change before execv,
        // which also needs the closing null pointer.
        argv.push_back(bin.data());
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only if execv fails. _exit leaves at once, without running the exit handlers
        // copied from the test process, and the parent then fails on WIFSIGNALED.
        _exit(127);
    }
    const fs::path storePath = fs::path(save()) / "store.kv";
    std::map<std::string, StoreValue> atKill;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(storePath)) {
            atKill = readStore(storePath);
            // This key is the sign that the end of the run has been saved. The short sleep between
            // looks keeps the kill close to that save, before the collect can happen.
            if (atKill.count("EXP_100101_RPG_EXP_JUMP")) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // SIGKILL cannot be caught, so the program gets no chance to save anything more.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting also makes sure that the process is gone before its store is read again.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    ASSERT_TRUE(atKill.count("EXP_100101_RPG_EXP_JUMP")) << "the run never ended";
    // The store as the kill left it.
    const auto killed = readStore(storePath);
    // Taken from the second reading, because the program may have written once more between the
    // last look and the kill.
    const int purse = intOf(killed, "GAME_CRYSTAL_NUM");
    const int pending = intOf(killed, "GAME_CRYSTAL_NUM_PLUS");
    ASSERT_GT(pending, 0) << "killed after the collect, not between";

    // The title pays what is pending, once.
    for (int start = 0; start < 2; ++start) {
        // Both starts expect the same sum. With 50 in the purse and 20 pending, the first must
        // leave 70 and 0, and the second must still find 70, not 90.
        Result title = run({"--headless", "--frames", "600", "--start", "4", "--data", root.string(),
                            "--save", save(), "--strict-assets"});
        ASSERT_EQ(title.status, 0) << title.err;
        const auto after = readStore(storePath);
        EXPECT_EQ(intOf(after, "GAME_CRYSTAL_NUM"), purse + pending) << "start " << start;
        EXPECT_EQ(intOf(after, "GAME_CRYSTAL_NUM_PLUS"), 0);
    }
}
