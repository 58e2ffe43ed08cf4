/*
 * Gives a test its own temporary folder and runs a command line through the shell, with both
 * output streams sent to files there and read back beside the exit status. SetUp has to run first,
 * since the streams and the save path lie under dir. A subclass that overrides SetUp must call
 * this one before it uses dir.
 */
#pragma once

// Runs the game program as a child process in a fresh folder of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace program {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        // A single quote cannot stand inside single quotes, so it closes the string, adds an
        // escaped quote and opens the string again: it's becomes 'it'\''s'.
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

inline std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramFixture : public ::testing::Test {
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

    Result run(const std::vector<std::string>& args) const { return runProgram(TWEEBLOOM_BIN, args); }
    Result runProgram(const std::string& program, const std::vector<std::string>& args) const {
        std::string command = quoted(program);
        for (const auto& a : args) {
            command += " " + quoted(a);
        }
        command += " >" + quoted((dir / "out").string()) + " 2>" + quoted((dir / "err").string());
        int raw = std::system(command.c_str());
        Result r;
        // Exit statuses run from 0 to 255, so -1 cannot be mistaken for one.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readAll(dir / "out");
        r.err = readAll(dir / "err");
        return r;
    }
    std::string save() const { return (dir / "save").string(); }

    fs::path dir;
};

} // namespace program
