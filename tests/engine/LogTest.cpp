#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LogTest, LinesAreFormattedWhateverTheirLengthAndASinkMayLogItself) {
    std::vector<std::string> lines;
    eng::LogSink previous = eng::setLogSink([&lines](const std::string& line) {
        lines.push_back(line);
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
