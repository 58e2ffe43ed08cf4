/*
 * Checks how one text line of a stage is turned into a floor string, a speed string and an engage
 * flag, and how bad lines are reported. The line is cut at its bars: the first cell gives the
 * direction and row kind, and after it platforms and separators take turns. The tables hold input
 * and expected output side by side, so a new keyword or rule is added as a row.
 */
#include "data/FloorParser.h"

#include <gtest/gtest.h>

namespace {

// One input line with the three results expected from it.
struct FloorCase {
    const char* line;
    const char* floor;
    const char* speed;
    bool engage;
};

// A floor is two direction digits, a row kind and seven cells. The speed string has the same ten
// places, and a platform's speed is the character that many steps from '=' in ASCII: +1 is '>', +3
// is '@' and -3 is ':'. In the first row MV+2 is 'm' at index 5, so index 5 of the speed holds
// '?'. MV+4 and MV+0 are outside 1 to 3 and stay '='. A tail is trimmed, cut to eight characters
// and added to the floor only.
const FloorCase kFloors[] = {
    // Direction digits and row kinds.
    {"MV+L|NRML|CLMN|MV+2|n|h|n|STON-1", "10+0YmnhnT", "=====?====", false},
    {"NM|NRML|n|NRML|n|NRML|n|NRML", "00-0n0n0n0", "==========", false},
    {"MOVE+R|h|n|h|n|h|n|h", "01+hnhnhnh", "==========", false},
    {"SL+L2|h|n|h|n|h|n|h", "20$hnhnhnh", "==========", false},
    {"MOVE2+R2|h|n|h|n|h|n|h", "02$hnhnhnh", "==========", false},
    {"BK+LR|h|n|h|n|h|n|h", "11@hnhnhnh", "==========", false},
    {"NM+RL|h|n|h|n|h|n|h", "11-hnhnhnh", "==========", false},
    {"ENGAGE|h|n|h|n|h|n|h", "00-hnhnhnh", "==========", true},
    // Moving platforms carry a speed of 1 to 3 after + or -; others ignore it.
    {"NM|MV+1|n|MS+3|n|MOVING-1|n|MOVESTAND-3", "00-mnsnmns", "===>=@=<=:", false},
    {"NM|M-FU+2|n|M-FU|n|M-FU-2|n|MOVEFANUP-2", "00-unhnhnu", "===?=====;", false},
    {"NM|M-FD+1|n|MOVEFANDOWN-2|n|MV+4|n|MV+0", "00-dndnmnm", "===>=;====", false},
    {"NM|STON+2|n|SPRN-3|n|NRML|n|NRML", "00-TnJn0n0", "==========", false},
    // Separators, trimming, and the tail after the eighth bar.
    {" NM | NRML | COLUMN |CLRD| GADA |STND|HALFCOLUMN|STAND", "00-0Y1ySyS", "==========", false},
    {"NM|h|FANR|h|FANRIGHT|h|FANL|h", "00-hRhRhLh", "==========", false},
    {"NM|h|FANLEFT|h|n|h|n|h|  1234Z005 ", "00-hLhnhnh1234Z005", "==========", false},
    {"NM|h|n|h|n|h|n|h|123456789|x", "00-hnhnhnh12345678", "==========", false},
    {"NM|h|n|h|n|h|n|h|", "00-hnhnhnh", "==========", false},
};

} // namespace

TEST(FloorParserTest, FloorLinesGiveTheFloorAndSpeedStrings) {
    for (const FloorCase& c : kFloors) {
        SCOPED_TRACE(c.line);
        FloorParser::Result r = FloorParser::parse(c.line);
        // A failed parse ends the test here, as its strings would mean nothing.
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.floor, c.floor);
        EXPECT_EQ(r.speed, c.speed);
        EXPECT_EQ(r.engage, c.engage);
    }
}

TEST(FloorParserTest, EveryPlatformKeywordInBothForms) {
    // The second name is null where a keyword has a single form; the loop skips it.
    const struct {
        const char* names[2];
        char code;
    } kCodes[] = {
        {{"NRML", "NORMAL"}, '0'},         {{"CLRD", "COLORED"}, '1'},
        {{"SPRN", "SPRING"}, 'J'},         {{"STON", "STONE"}, 'T'},
        {{"MGMA", "MAGMA"}, 'M'},          {{"STND", "STAND"}, 'S'},
        {{"FANU", "FANUP"}, 'U'},          {{"FAND", "FANDOWN"}, 'D'},
        {{"DISP", "MELTDOWN"}, 'E'},       {{"MV", "MOVING"}, 'm'},
        {{"MS", "MOVESTAND"}, 's'},        {{"M-FU", "MOVEFANUP"}, 'u'},
        {{"M-FD", "MOVEFANDOWN"}, 'd'},    {{"ROTATEL:CLOSE", nullptr}, 'O'},
        {{"ROTATER:CLOSE", nullptr}, 'Q'}, {{"ROTATEL:OPEN", nullptr}, 'o'},
        {{"ROTATER:OPEN", nullptr}, 'q'},  {{"TRAPL:CLOSE", nullptr}, 'I'},
        {{"TRAPR:CLOSE", nullptr}, 'V'},   {{"TRAPL:OPEN", nullptr}, 'i'},
        {{"TRAPR:OPEN", nullptr}, 'v'},
    };
    for (const auto& c : kCodes) {
        for (const char* name : c.names) {
            if (name == nullptr) {
                continue;
            }
            SCOPED_TRACE(name);
            // Starts as the opposite of what is expected, so the parser has to write it.
            bool known = false;
            EXPECT_EQ(FloorParser::platformCode(name, &known), c.code);
            EXPECT_TRUE(known);
        }
    }
    // Keywords are case-sensitive; an unknown one is no platform.
    bool known = true;
    // An unknown word still gives a usable code, 'h', and only the flag tells it from a real one.
    EXPECT_EQ(FloorParser::platformCode("nrml", &known), 'h');
    EXPECT_FALSE(known);
}

TEST(FloorParserTest, ShortLinesFailAndUnknownWordsAreNamed) {
    FloorParser::Result shortLine = FloorParser::parse("NM|NRML|n|NRML|n|NRML");
    EXPECT_FALSE(shortLine.ok);
    // Eight cells need seven bars; this line has five, and the count is handed back with the
    // failure.
    EXPECT_EQ(shortLine.bars, 5);
    EXPECT_FALSE(FloorParser::parse("").ok);

    // Empty cells, "h" and "n" are written on purpose; anything else unknown is a problem.
    FloorParser::Result blanks = FloorParser::parse("NM||||n|h|h|n");
    ASSERT_TRUE(blanks.ok);
    // The fallback depends on the place, not on the letter: an "n" in a platform cell becomes 'h'
    // and an "h" in a separator cell becomes 'n'.
    EXPECT_EQ(blanks.floor, "00-hnhnhnh");
    EXPECT_TRUE(blanks.problems.empty());

    FloorParser::Result odd = FloorParser::parse("MV+UP|NRML|WALL|M-FU|n|h|n|STONES");
    ASSERT_TRUE(odd.ok);
    // The row kind '+' survives the unknown direction, which falls back to 00. Unknown platforms
    // become 'h' and the unknown separator 'n', so the floor keeps its length.
    EXPECT_EQ(odd.floor, "00+0nhnhnh");
    // The order is direction, platforms, separators, not the order in the line: WALL stands before
    // STONES but is named last.
    EXPECT_EQ(odd.problems,
              (std::vector<std::string>{"unknown direction 'UP'", "unknown platform 'M'",
                                        "unknown platform 'STONES'", "unknown separator 'WALL'"}));
}
