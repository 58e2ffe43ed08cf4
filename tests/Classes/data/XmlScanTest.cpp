/*
 * Runs XmlScan::scan over short XML texts and checks what it does to them. The scan works on the
 * string in place and lists its problems with line numbers. Bad references and bytes are replaced
 * and the scan still returns true; an element with too many attributes makes it return false with
 * the text left as it was.
 */
#include "data/XmlScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(XmlScanTest, BadReferencesAndBytesAreMendedWithTheirLine) {
    const struct {
        const char* name;
        std::string text;
        std::string mended;
        std::string problem; // "" for none
    } kCases[] = {
        {"plain text", "<a>x &amp; &#65; &#x1F600;</a>", "<a>x &amp; &#65; &#x1F600;</a>", ""},
        {"character 0", "<a>\nx&#0;y</a>", "<a>\nx" + kFffd + "y</a>",
         "2: the character reference '&#0;' is not a character; U+FFFD is read in its place"},
        {"a control character by reference", "<a>&#x1;</a>", "<a>" + kFffd + "</a>", "'&#x1;'"},
        {"a surrogate", "<a>&#xD800;</a>", "<a>" + kFffd + "</a>", "'&#xD800;'"},
        {"past U+10FFFF", "<a>&#x110000;</a>", "<a>" + kFffd + "</a>", "'&#x110000;'"},
        {"far past it", "<a>&#xFFFFFFFF;</a>", "<a>" + kFffd + "</a>", "'&#xFFFFFFFF;'"},
        {"in an attribute", "<a b=\"&#0;\"/>", "<a b=\"" + kFffd + "\"/>", "'&#0;'"},
        {"in a comment it is text", "<a><!-- &#0; --><![CDATA[&#0;]]></a>",
         "<a><!-- &#0; --><![CDATA[&#0;]]></a>", ""},
        {"not UTF-8", "<a>\xC3(</a>", "<a>" + kFffd + "(</a>", "1: the byte 0xC3 is not UTF-8"},
        {"an overlong form", "<a>\xC0\xAF</a>", "<a>" + kFffd + kFffd + "</a>", "the byte 0xC0"},
        {"an encoded surrogate", "<a>\xED\xA0\x80</a>", "<a>" + kFffd + kFffd + kFffd + "</a>",
         "the byte 0xED"},
        {"a raw control character", std::string("<a>x\x01y</a>"), "<a>x" + kFffd + "y</a>",
         "the control character 0x01 is not allowed in XML"},
        {"a character XML leaves out", "<a>\xEF\xBF\xBE</a>", "<a>" + kFffd + "</a>",
         "U+FFFE is not a character"},
        {"UTF-8 passes", "<a>ロード \xF0\x9F\x98\x80</a>", "<a>ロード \xF0\x9F\x98\x80</a>", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        std::vector<XmlScan::Problem> problems;
        EXPECT_TRUE(XmlScan::scan(text, problems));
        // Replacement goes by bad unit: the three bytes ED A0 80 give three U+FFFD, while a whole
        // reference such as '&#0;' gives one.
        EXPECT_EQ(text, c.mended);
        if (c.problem.empty()) {
            // The streamed message is evaluated only when the check fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front().message;
            continue;
        }
        ASSERT_FALSE(problems.empty());
        // Line and message are joined so that a case can pin the line, as "2: ..." does, or just
        // part of the message.
        std::string first = std::to_string(problems[0].line) + ": " + problems[0].message;
        EXPECT_NE(first.find(c.problem), std::string::npos) << first;
    }
}

TEST(XmlScanTest, ManyProblemsAreNamedTenTimesAndCountedOnce) {
    // 0xFF never occurs in UTF-8, so each of the 1000 bytes is a problem: 10 are named and the
    // last entry counts the other 990.
    std::string text = "<a>" + std::string(1000, '\xFF') + "</a>";
    std::vector<XmlScan::Problem> problems;
    EXPECT_TRUE(XmlScan::scan(text, problems));
    ASSERT_EQ(problems.size(), size_t(XmlScan::kMaxNamed + 1));
    EXPECT_EQ(problems.back().message, "990 more bad bytes mended the same way");
}

TEST(XmlScanTest, AnElementOfTooManyAttributesRefusesTheFile) {
    auto element = [](int attributes) {
        std::string tag = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a";
        for (int i = 0; i < attributes; ++i) {
            // Names differ because XML forbids repeated ones. The '=' inside the quotes must not
            // count as another attribute, or the element at exactly the limit would be refused.
            tag += " k" + std::to_string(i) + "='x=y'";
        }
        return tag + "/>";
    };
    std::vector<XmlScan::Problem> problems;
    std::string fine = element(XmlScan::kMaxAttributes);
    EXPECT_TRUE(XmlScan::scan(fine, problems));
    EXPECT_TRUE(problems.empty());
    std::string many = element(100000);
    const std::string before = many;
    EXPECT_FALSE(XmlScan::scan(many, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_EQ(many, before);
}

} // namespace
