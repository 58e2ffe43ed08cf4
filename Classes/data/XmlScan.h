#pragma once

#include <string>
#include <vector>

// Looks at the bytes of a data file before the XML parser does, for what the parser would take in
// silence: a character reference that is no character ("&#0;" cuts the text short, "&#xD800;" gives
// bytes that are not UTF-8, "&#xFFFFFFFF;" vanishes), bytes that are not UTF-8 or are control
// characters XML does not allow, and an element with so many attributes that parsing it would take
// minutes. Bad references and bytes are mended in place: the replacement character U+FFFD stands
// in for each, so a text keeps its length and shows where it was broken. Line ends must already be
// single line feeds.
class XmlScan {
public:
    // No data file has attributes beyond the XML declaration; the parser's time grows with the
    // square of an element's attributes.
    static constexpr int kMaxAttributes = 64;
    // Problems of one kind named in one file; the rest are counted in one more line.
    static constexpr int kMaxNamed = 10;

    struct Problem {
        int line;
        std::string message;
    };

    // Mends `text` and appends what it found to `problems`. False when the file must be refused
    // (too many attributes on one element); the text is then left as it was.
    static bool scan(std::string& text, std::vector<Problem>& problems);
};
