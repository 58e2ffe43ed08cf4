/*
 * Checks the text formats of the driver: the lines of an input script, read and written by
 * InputScript, and the JSON that JsonLine builds. Touches go through formatLine and parseLine and
 * must come back equal, a whole script must come out sorted by frame, and JSON output is compared
 * character by character.
 */
#include "driver/InputScript.h"
#include "driver/JsonLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(DriverText, RecordedTouchesReadBackAsTheSameBits) {
    // A recorded touch must replay at exactly the point the window saw, or the replay drifts.
    for (float v : {0.0f, 0.1f, 1e-7f, 853.99994f, -12.5f, 427.0f, 1138.0f, 3.4028235e38f}) {
        InputScript::Event e;
        e.frame = 42;
        e.phase = InputScript::Phase::Move;
        e.x = v;
        // The negated value tries each number with both signs.
        e.y = -v;
        e.id = 7;
        std::string line = InputScript::formatLine(e);
        InputScript::Event back;
        // Starts false, so the check after parsing shows that parseLine set it.
        bool isEvent = false;
        std::string error;
        ASSERT_TRUE(InputScript::parseLine(line, back, isEvent, error)) << line << ": " << error;
        EXPECT_TRUE(isEvent);
        EXPECT_EQ(back.frame, 42u);
        EXPECT_EQ(back.phase, InputScript::Phase::Move);
        // Compared exactly, not nearly: 853.99994 written with six significant digits would come
        // back as 854.
        EXPECT_EQ(back.x, v) << line;
        EXPECT_EQ(back.y, -v) << line;
        EXPECT_EQ(back.id, 7);
    }
}

TEST(DriverText, ScriptEventsComeInFrameOrderKeepingTheFileOrderOfAFrame) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.parse("20 up 1 1 3\n# a comment\n\n10 down 5 5 1  # trailing\n20 down 2 2 4\n10 move 6 6 1\n"
                     "15 press pad2 2\n",
                     "s", error))
        << error;
    const auto& events = script.events();
    // Seven lines give five events, as the comment line and the blank one yield none.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].frame, 10u);
    EXPECT_EQ(events[0].phase, InputScript::Phase::Down);
    EXPECT_EQ(events[1].phase, InputScript::Phase::Move);
    EXPECT_EQ(events[2].phase, InputScript::Phase::Press);
    EXPECT_EQ(events[2].button, "pad2");
    EXPECT_EQ(events[2].id, 2);
    // The comment and the blank line still count towards the line number.
    EXPECT_EQ(events[2].line, 7) << "for its messages";
    EXPECT_EQ(InputScript::formatLine(events[2]), "15 press pad2 2");
    EXPECT_EQ(events[3].frame, 20u);
    EXPECT_EQ(events[3].id, 3);
    EXPECT_EQ(events[4].id, 4);
}

TEST(DriverText, DumpNumbersAreShortExactAndValidJson) {
    struct Case {
        float value;
        const char* text;
    };
    // JSON has no form for NaN or infinity, so both become null.
    for (const Case& c : std::vector<Case>{{400.0f, "400"},
                                           {30.0f, "30"},
                                           {0.5f, "0.5"},
                                           {-122.015076f, "-122.015076"},
                                           {0.1f, "0.1"},
                                           {1e-7f, "1e-07"},
                                           {std::numeric_limits<float>::quiet_NaN(), "null"},
                                           {std::numeric_limits<float>::infinity(), "null"}}) {
        EXPECT_EQ(JsonLine::number(c.value), c.text);
    }
    // This 0.1 is a double. Widened to double, 0.1f is about 0.10000000149, so a float needs its
    // digits chosen at its own precision.
    EXPECT_EQ(JsonLine::number(0.1), "0.1");
    EXPECT_EQ(JsonLine::quote("a\"b\\c\nd"), "\"a\\\"b\\\\c\\u000ad\"");

    JsonLine out;
    out.beginObject();
    out.add("frame", int64_t(3));
    out.beginObject("bird");
    out.add("flying", true);
    out.add("x", 1.5f);
    out.endObject();
    // A string literal converts to bool more readily than to std::string, so the quoted name
    // expected below also shows it was not written as true.
    out.add("scene", "GameScene");
    out.beginArray("buttons");
    out.beginObject();
    out.add("name", "pad1");
    out.endObject();
    // An empty object after a filled one checks the comma between elements and that {} holds none.
    out.beginObject();
    out.endObject();
    out.endArray();
    out.beginArray("popups");
    out.endArray();
    out.endObject();
    EXPECT_EQ(out.text(), "{\"frame\":3,\"bird\":{\"flying\":true,\"x\":1.5},\"scene\":\"GameScene\","
                          "\"buttons\":[{\"name\":\"pad1\"},{}],\"popups\":[]}");
}

} // namespace
