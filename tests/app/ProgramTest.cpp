#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tweebloom-program-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Result run(const std::vector<std::string>& args) const {
        std::string command = quoted(TWEEBLOOM_BIN);
        for (const auto& a : args) {
            command += " " + quoted(a);
        }
        command += " >" + quoted((dir / "out").string()) + " 2>" + quoted((dir / "err").string());
        int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readAll(dir / "out");
        r.err = readAll(dir / "err");
        return r;
    }
    std::string save() const { return (dir / "save").string(); }

    fs::path dir;
};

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
        {"--start", "seven"},
        {"--start", "0"},
        {"--start"},
    };
    for (auto args : cases) {
        if (args.back() == "x") {
            args.back() = save();
        }
        Result r = run(args);
        std::string shown = args[0] + (args.size() > 1 ? " " + args[1] : "");
        EXPECT_NE(r.status, 0) << shown;
        ASSERT_FALSE(r.err.empty()) << shown;
        EXPECT_EQ(r.err.rfind("tweebloom: ", 0), 0u) << r.err;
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
    Result none = run({"--headless", "--frames", "5", "--start", "5", "--save", save()});
    EXPECT_NE(none.status, 0);
    EXPECT_NE(none.err.find("--start 5"), std::string::npos) << none.err;
}

TEST_F(ProgramTest, FindsTheResourcesNextToTheProgram) {
    Result r = run({"--headless", "--frames", "5", "--save", save()});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(ProgramTest, HelpPrintsUsage) {
    Result r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: tweebloom"), std::string::npos);
}

} // namespace
