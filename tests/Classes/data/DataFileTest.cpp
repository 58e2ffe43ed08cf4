/*
 * Tests the reading of data files from the smallest part upwards: numbers, trimming and numbered
 * names first, then whole monster files that are broken or use other line ends. The parsing tests
 * call static functions and need no set-up. The file tests write into a temporary root, load
 * through the shared loader and read the catalogue and the report, emptying both before each case
 * so that no result carries over.
 */
#include "DataTestSupport.h"

#include "data/DataFile.h"
#include "data/MonsterDto.h"

#include <cfloat>
#include <climits>

TEST(DataFileTest, IntegersFollowAtoiAndHugeOnesAreClamped) {
    // The two flags are independent. "12abc" is not clean but in range and gives the leading 12;
    // "2147483648" is clean but one too large, so it is held at INT_MAX. Text without any digits
    // gives 0, and so does "- 1", where a space parts the sign from the digit.
    const struct {
        const char* text;
        int value;
        bool clean;
        bool inRange;
    } kCases[] = {
        {"42", 42, true, true},
        {"  -7", -7, true, true},
        {"+3", 3, true, true},
        {"12 \n", 12, true, true},
        {"12abc", 12, false, true},
        {"abc", 0, false, true},
        {"", 0, false, true},
        {"- 1", 0, false, true},
        {"2147483647", INT_MAX, true, true},
        {"-2147483648", INT_MIN, true, true},
        {"2147483648", INT_MAX, true, false},
        {"99999999999999999999999", INT_MAX, true, false},
        {"-99999999999", INT_MIN, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // Both flags start false, so a row that expects true passes only if the parser writes the
        // flag.
        bool clean = false;
        bool inRange = false;
        EXPECT_EQ(DataFile::parseInt(c.text, &clean, &inRange), c.value);
        EXPECT_EQ(clean, c.clean);
        EXPECT_EQ(inRange, c.inRange);
    }
}

TEST(DataFileTest, DecimalsFollowStrtodAndStayFinite) {
    // "nan" and "inf" are words that strtod accepts, yet here they count as no number and give 0.
    // "1e60" fits a double but not a float, and "-1e400" fits neither; both are held at the
    // largest finite float of their sign.
    const struct {
        const char* text;
        float value;
        bool clean;
        bool inRange;
    } kCases[] = {
        {"12.9", 12.9f, true, true},  {" -0.5", -0.5f, true, true},   {"1e3", 1000.0f, true, true},
        {"3.5kg", 3.5f, false, true}, {"abc", 0.0f, false, true},     {"nan", 0.0f, false, true},
        {"inf", 0.0f, false, true},   {"1e60", FLT_MAX, true, false}, {"-1e400", -FLT_MAX, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        bool clean = false;
        bool inRange = false;
        // An exact comparison is right here, since the expected values are float literals and a
        // correctly rounded result equals them.
        EXPECT_EQ(DataFile::parseFloat(c.text, &clean, &inRange), c.value);
        EXPECT_EQ(clean, c.clean);
        EXPECT_EQ(inRange, c.inRange);
    }
}

TEST(DataFileTest, TrimAndNumberedNames) {
    const struct {
        const char* in;
        const char* out;
    } kTrims[] = {{"  12\t\r\n", "12"}, {"\t\t", ""}, {"", ""}, {"a b", "a b"}, {"\n x \n", "x"}};
    // Runs each text through both overloads, the one for a character buffer and the one for a
    // string, which must agree. Blanks inside the text, as in "a b", are kept.
    for (const auto& c : kTrims) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s", c.in);
        XMLLoader::trim(buf);
        EXPECT_STREQ(buf, c.out);
        std::string s = c.in;
        XMLLoader::trim(s);
        EXPECT_EQ(s, c.out);
    }
    // Four digits are the least, not the most: 7 becomes 0007, while 12345 keeps all five.
    EXPECT_EQ(XMLLoader::numberedName("data/Stair_Patten_%04d.xml", 7), "data/Stair_Patten_0007.xml");
    EXPECT_EQ(XMLLoader::numberedName("data/Inf_Stair_Patten_%04d.xml", 0), "data/Inf_Stair_Patten_0000.xml");
    EXPECT_EQ(XMLLoader::numberedName("data/Stage_%04d.xml", 12345), "data/Stage_12345.xml");
}

class BadFileTest : public DataTest {};

// Whatever the monster file holds, loading it never crashes and says what is wrong.
TEST_F(BadFileTest, BrokenFilesAddNothingAndSayWhy) {
    // Each problem is only a part of the expected message. The binary row passes its length of 4
    // because its first byte is a zero, which would otherwise end the string at once; for that row
    // only the file name is checked, not the line or the reason.
    const struct {
        const char* name;
        std::string content;
        const char* problem;
    } kCases[] = {
        {"empty", "", "data/Monster_Data.xml: the file is empty"},
        {"blank", "  \n\t\n", "data/Monster_Data.xml: the file is empty"},
        {"not xml", "Id=1, Body=2", "data/Monster_Data.xml:1: not a well-formed XML file"},
        {"binary", std::string("\0\x01\xff<", 4), "data/Monster_Data.xml:"},
        {"truncated", "<Monsters>\n<Monster><Id>1</Id><Bo",
         "data/Monster_Data.xml:2: not a well-formed XML file"},
        {"unclosed", "<Monsters>\n<Monster><Id>1</Id>\n", "not a well-formed XML file"},
        {"no root", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", "the file has no root element"},
        {"wrong root", "<Birds>\n<Bird><Id>1</Id></Bird>\n</Birds>",
         "data/Monster_Data.xml:1: warning: no <Monster> records under the root <Birds>"},
    };
    useTempRoot();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        report.clear();
        // Starts from an empty catalogue, so finding it empty afterwards speaks for this file
        // alone.
        g()->monsterCatalogue().recreate();
        writeFile("data/Monster_Data.xml", c.content);
        loader()->loadMonsterData();
        EXPECT_TRUE(g()->getMonsters()->empty());
        // Must come first, because the failure message below reads entry 0.
        ASSERT_FALSE(report.entries().empty());
        EXPECT_TRUE(report.contains(c.problem)) << report.entries()[0].text();
    }
}

TEST_F(BadFileTest, WindowsLineEndsAndAByteOrderMarkLoadTheSame) {
    useTempRoot();
    std::string unix = "<Monsters>\n<Monster>\n<Id>1</Id>\n<Body>2</Body>\n</Monster>\n<Monster>\n<Id>2</"
                       "Id>\n<Hp>x</Hp>\n</Monster>\n</Monsters>\n";
    std::string windows;
    std::string mac;
    // Builds the same text with the two-character line end and with a lone carriage return.
    for (char ch : unix) {
        windows += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        mac += ch == '\n' ? '\r' : ch;
    }
    std::vector<std::string> seen;
    for (const std::string& text : {unix, windows, mac, "\xEF\xBB\xBF" + unix}) {
        report.clear();
        g()->monsterCatalogue().recreate();
        writeFile("data/Monster_Data.xml", text);
        loader()->loadMonsterData();
        ASSERT_EQ(g()->getMonsters()->size(), 2u);
        // Joins all messages with their line numbers, so one string comparison covers the wording,
        // the order and the lines.
        std::string summary;
        for (const auto& e : report.entries()) {
            summary += e.text() + "\n";
        }
        seen.push_back(summary);
    }
    // The same problems on the same lines whatever the line ends.
    EXPECT_NE(seen[0].find("data/Monster_Data.xml:2: required element <Hp> is missing in <Monster>"),
              std::string::npos)
        << seen[0];
    EXPECT_NE(seen[0].find("data/Monster_Data.xml:8: <Hp> is not a number: 'x' (read as 0)"),
              std::string::npos)
        << seen[0];
    // The first text is the yardstick: line ends and a byte order mark may not change a single
    // message.
    for (const std::string& s : seen) {
        EXPECT_EQ(s, seen[0]);
    }
}
