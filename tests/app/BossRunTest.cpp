#include "ProgramFixture.h"

#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The boss battles played end to end by the bot, headless, from fixed seeds: the first encounter
// opens the screen again and the climb goes on; a longer run beats the monkey in six encounters
// and reaches the final patterns; the boss test starts it further into its fight. The long run is
// the bird of boss test 1 (nine hearts, flying and jumping twice, the monkey at its full twelve
// points): among the monsters an ordinary bird of three hearts seldom lives through six encounters
// with the bot.

namespace {

using program::readAll;
using program::Result;

// A number in a dump line: `"key":N` at the top level, or inside the object `"within":{...}`.
double value(const std::string& line, const std::string& key, const std::string& within = "") {
    std::string scope = line;
    if (!within.empty()) {
        const size_t at = line.find("\"" + within + "\":{");
        if (at == std::string::npos) {
            return -1e9;
        }
        scope = line.substr(at, line.find('}', at) - at);
    }
    std::smatch m;
    if (!std::regex_search(scope, m, std::regex("\"" + key + "\":(-?[0-9.e+-]+|true|false)"))) {
        return -1e9;
    }
    return m[1] == "true" ? 1 : m[1] == "false" ? 0 : std::stod(m[1]);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

class BossRunTest : public program::ProgramFixture {
protected:
    Result bot(const std::string& seed, const std::string& frames, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless",
                                         "--frames",
                                         frames,
                                         "--seed",
                                         seed,
                                         "--start",
                                         "7",
                                         "--bot",
                                         "--save",
                                         save(),
                                         "--strict-assets",
                                         "--dump",
                                         (dir / "dump.jsonl").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    std::vector<std::string> dumps() const { return lines(readAll(dir / "dump.jsonl")); }
};

TEST_F(BossRunTest, TheFirstEncounterOpensTheScreenAgainAndTheClimbGoesOn) {
    Result r = bot("1429980028000", "9000");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string end = dumps().back();
    EXPECT_EQ(value(end, "playState"), 1) << "the bird still climbs";
    EXPECT_EQ(value(end, "bossStage"), 1);
    EXPECT_EQ(value(end, "hp", "boss"), 10) << "the monkey lost a point";
    EXPECT_EQ(value(end, "bossAreaActive"), 0);
    EXPECT_EQ(value(end, "screenLocked"), 0);
    EXPECT_GE(value(end, "bossHitCount"), 3);
    EXPECT_GT(value(end, "patternCount"), 9) << "patterns after the boss pattern are laid";
    EXPECT_GT(value(end, "maxFloor"), 100);
}

TEST_F(BossRunTest, SixEncountersBeatTheMonkeyAndTheFinalPatternsFollow) {
    Result r = bot("10000", "51000", {"--boss-test", "1", "--dump-every", "300"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The monkey's hit points, encounter by encounter.
    std::vector<double> hp;
    for (const std::string& line : dumps()) {
        const double h = value(line, "hp", "boss");
        if (h > -1e9 && (hp.empty() || hp.back() != h)) {
            hp.push_back(h);
        }
    }
    EXPECT_EQ(hp, (std::vector<double>{12, 10, 8, 6, 4, 2, 0}));
    const std::string end = dumps().back();
    EXPECT_EQ(value(end, "status", "boss"), 9) << "dead";
    EXPECT_EQ(value(end, "bossStage"), 6);
    EXPECT_GT(value(end, "patternCount"), 54) << "a final pattern was chosen after the sixth boss";
    EXPECT_EQ(value(end, "bossAreaActive"), 0);
    EXPECT_EQ(value(end, "playState"), 4) << "the game-win coin of a final pattern ended the run";
}

TEST_F(BossRunTest, BossTestFourStartsTheMonkeyWithSixHitPointsInPhaseThree) {
    Result r = bot("1429980005000", "600", {"--boss-test", "4"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string end = dumps().back();
    EXPECT_EQ(value(end, "hp", "boss"), 6);
    EXPECT_EQ(value(end, "phase", "boss"), 3);
    EXPECT_EQ(value(end, "bossStage"), 3);
    EXPECT_EQ(value(end, "maxHp", "bird"), 9);

    Result recorded =
        run({"--headless", "--frames", "10", "--boss-test", "4", "--record", (dir / "x.run").string()});
    EXPECT_EQ(recorded.status, 2);
    EXPECT_NE(recorded.err.find("--boss-test"), std::string::npos) << recorded.err;
    Result wrong = run({"--headless", "--frames", "10", "--boss-test", "7"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("from 1 to 6"), std::string::npos) << wrong.err;
}

} // namespace
