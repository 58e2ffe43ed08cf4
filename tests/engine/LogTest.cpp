/*
 * Tests the log from inside the process and from outside it. The in-process tests swap the sink or
 * open a capture and compare the lines received. What reaches stderr, and when, is tested in
 * forked children: the parent compares the text each one wrote and how it ended.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

TEST(LogTest, LinesAreFormattedWhateverTheirLengthAndASinkMayLogItself) {
    std::vector<std::string> lines;
    // The old sink goes back before the assertions: this one refers to the local `lines`, and a
    // failing ASSERT leaves the test at once.
    eng::LogSink previous = eng::setLogSink([&lines](const std::string& line) {
        lines.push_back(line);
        // Only this text logs again, so the nested call, which enters the sink with "inner 2",
        // goes one level deep.
        if (line == "outer 1") {
            eng::log("inner %d", 2); // from inside the sink: the outer line must stay as it was
            lines.push_back("after inner: " + line);
        }
    });
    eng::log("outer %d", 1);
    const std::string longText(3000, 'x');
    eng::log("long %s", longText.c_str());
    eng::log("short");
    eng::setLogSink(std::move(previous));

    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "outer 1");
    EXPECT_EQ(lines[1], "inner 2");
    EXPECT_EQ(lines[2], "after inner: outer 1");
    EXPECT_EQ(lines[3], "long " + longText);
    EXPECT_EQ(lines[4], "short");
}

namespace {

// What the process writes to stderr while `work` runs in a child, and how the child ended.
struct ChildRun {
    std::string err;
    int exitStatus = -1; // -1 when stopped by a signal
    int signal = 0;
};

// Runs `work` in a fork with stderr sent to a temporary file, then waits and reads it back. Checks
// made in the child would be lost with it, so `work` reports through text, exit status or signal.
template <typename Work> ChildRun runChild(Work work) {
    char path[] = "/tmp/tweebloom-log-XXXXXX";
    int fd = ::mkstemp(path);
    ChildRun r;
    eng::flushLog(); // nothing of this process's own left in the buffer the child inherits
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fd, STDERR_FILENO);
        work();
        // Without this, a `work` that returns would carry the child on into the rest of the tests.
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        r.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.signal = WTERMSIG(status);
    }
    // Opened afresh by path: `fd` shares its offset with the child's stderr, so reading through it
    // would start after the text.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    ::close(fd);
    ::unlink(path);
    return r;
}

} // namespace

TEST(LogTest, EachLevelShowsItselfAndTheLevelsAboveIt) {
    using eng::LogLevel;
    struct Case {
        LogLevel level;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {LogLevel::Error, {"e"}},
        {LogLevel::Warning, {"e", "w"}},
        {LogLevel::Info, {"e", "w", "i", "line i"}},
        {LogLevel::Debug, {"e", "w", "i", "d", "line i", "line d"}},
    };
    for (const Case& c : cases) {
        eng::LogCapture capture(c.level);
        eng::logError("e");
        eng::logWarning("w");
        eng::log("i");
        eng::logDebug("d");
        // A line logged without a level counts as Info: it is absent at Warning and shown from
        // Info on.
        eng::logLine("line i");
        eng::logLine("line d", LogLevel::Debug);
        EXPECT_EQ(capture.lines(), c.shown) << int(c.level);
    }
    EXPECT_EQ(eng::getLogLevel(), LogLevel::Info) << "a capture puts the level back";

    LogLevel parsed = LogLevel::Info;
    for (auto [name, level] : {std::pair{"error", LogLevel::Error},
                               {"warning", LogLevel::Warning},
                               {"info", LogLevel::Info},
                               {"debug", LogLevel::Debug}}) {
        EXPECT_TRUE(eng::parseLogLevel(name, parsed)) << name;
        EXPECT_EQ(parsed, level) << name;
    }
    for (const char* bad : {"", "Debug", "verbose", "warn", "2"}) {
        EXPECT_FALSE(eng::parseLogLevel(bad, parsed)) << bad;
    }
}

TEST(LogTest, StderrIsWrittenAtAWarningOrAnErrorAtExitAndWhenStoppedBySignal) {
    // Lines wait in the buffer; a warning writes them out with itself, in order.
    ChildRun warned = runChild([] {
        eng::log("one");
        eng::log("two");
        // Seeking by 0 only reports the offset, which here is the number of bytes written: 0
        // before the warning, 4 + 4 + 6 = 14 after it.
        bool silent = ::lseek(STDERR_FILENO, 0, SEEK_CUR) == 0;
        eng::logWarning("three");
        bool written = ::lseek(STDERR_FILENO, 0, SEEK_CUR) == off_t(std::string("one\ntwo\nthree\n").size());
        eng::log("four");
        _exit(silent && written ? 0 : 9); // leaves out the exit flush: "four" is not written
    });
    EXPECT_EQ(warned.exitStatus, 0) << "the info lines were written before the warning, or not with it";
    EXPECT_EQ(warned.err, "one\ntwo\nthree\n");

    ChildRun failed = runChild([] {
        eng::log("before");
        eng::logError("bad");
        // Skips the exit handlers, so both lines must have been written by logError itself.
        _exit(0);
    });
    EXPECT_EQ(failed.err, "before\nbad\n");

    ChildRun exited = runChild([] {
        eng::log("kept at exit");
        std::exit(0);
    });
    EXPECT_EQ(exited.err, "kept at exit\n");

    ChildRun stopped = runChild([] {
        eng::flushLogOnSignals();
        eng::log("kept when stopped");
        // The child must end here; if raise returned, `signal` would stay 0 and the check below
        // would fail.
        std::raise(SIGTERM);
        _exit(0);
    });
    EXPECT_EQ(stopped.signal, SIGTERM) << "the signal still ends the process";
    EXPECT_EQ(stopped.err, "kept when stopped\n");

    // Lines of every level below the one chosen are not written at all.
    ChildRun quiet = runChild([] {
        eng::setLogLevel(eng::LogLevel::Warning);
        eng::log("info");
        eng::logDebug("debug");
        eng::logWarning("warning");
        std::exit(0);
    });
    EXPECT_EQ(quiet.err, "warning\n");
}
