#include "data/XmlScan.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// The characters XML allows (its production Char).
bool isXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Length of the well-formed UTF-8 sequence at p (the lead byte is 0x80 or above), 0 when there is
// none, with its code point in `code`.
size_t utf8Length(const unsigned char* p, const unsigned char* end, uint32_t& code) {
    const unsigned char lead = p[0];
    size_t n = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        code = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        code = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (static_cast<size_t>(end - p) < n) {
        return 0;
    }
    for (size_t i = 1; i < n; ++i) {
        const unsigned char c = p[i];
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) {
            return 0;
        }
        code = (code << 6) | (c & 0x3Fu);
    }
    return n;
}

// Bytes that need no look: printable ASCII (but the starts of markup and references) and the
// three white-space controls XML allows. Data files are nearly all of these.
struct PlainBytes {
    bool plain[256] = {};
    constexpr PlainBytes() {
        for (int c = 0x20; c < 0x80; ++c) {
            plain[c] = c != '<' && c != '&';
        }
        plain[int('\t')] = plain[int('\n')] = plain[int('\r')] = true;
    }
};
constexpr PlainBytes kPlain;

class Scanner {
public:
    Scanner(std::string& text, std::vector<XmlScan::Problem>& problems)
        : text_(text), problems_(problems), p_(reinterpret_cast<const unsigned char*>(text.data())),
          begin_(p_), end_(p_ + text.size()), counted_(p_) {}

    bool run() {
        // No element can have more attributes than the file has "=" signs: only then are tags
        // looked into at all.
        size_t equals = 0;
        for (const char* q = text_.data();
             (q = static_cast<const char*>(
                  std::memchr(q, '=', static_cast<size_t>(text_.data() + text_.size() - q))));
             ++q) {
            ++equals;
        }
        countAttributes_ = equals > size_t(XmlScan::kMaxAttributes);
        while (p_ < end_) {
            skipPlain();
            if (p_ >= end_) {
                break;
            }
            if (*p_ == '<') {
                if (!markup()) {
                    return false;
                }
            } else if (*p_ == '&') {
                reference();
            } else {
                byte();
            }
        }
        finish();
        return true;
    }

private:
    enum Kind { kReference, kByte, kKinds };

    // Eight bytes at a time while none is above 0x7F, below 0x20, "<" or "&"; a word that holds
    // one (a line end, most often) is looked at byte by byte.
    void skipPlain() {
        constexpr uint64_t kOnes = 0x0101010101010101ull;
        constexpr uint64_t kHighs = 0x8080808080808080ull;
        auto hasByte = [](uint64_t w, unsigned char c) {
            return ((w ^ (kOnes * c)) - kOnes) & ~(w ^ (kOnes * c));
        };
        for (;;) {
            while (end_ - p_ >= 8) {
                uint64_t w = 0;
                std::memcpy(&w, p_, 8);
                if ((w | ((w - kOnes * 0x20) & ~w) | hasByte(w, '<') | hasByte(w, '&')) & kHighs) {
                    break;
                }
                p_ += 8;
            }
            const unsigned char* stop = end_ - p_ >= 8 ? p_ + 8 : end_;
            while (p_ < stop && kPlain.plain[*p_]) {
                ++p_;
            }
            if (p_ < stop || p_ >= end_) {
                return; // at a byte that needs a look, or at the end
            }
        }
    }

    // The line of p_, counted on from where the last count stopped (problems come in order).
    int line() {
        for (; counted_ < p_; ++counted_) {
            line_ += *counted_ == '\n' ? 1 : 0;
        }
        return line_;
    }

    // One byte that is not plain and starts no markup: a control character, or the start of a
    // UTF-8 sequence.
    void byte() {
        const unsigned char c = *p_;
        char what[64];
        if (c < 0x80) {
            if (kPlain.plain[c] || c == '<' || c == '&') {
                ++p_;
                return;
            }
            std::snprintf(what, sizeof what, "the control character 0x%02X is not allowed in XML", c);
            mend(1, kByte, what);
            return;
        }
        uint32_t code = 0;
        size_t n = utf8Length(p_, end_, code);
        if (n == 0) {
            std::snprintf(what, sizeof what, "the byte 0x%02X is not UTF-8", c);
            mend(1, kByte, what);
        } else if (!isXmlChar(code)) {
            std::snprintf(what, sizeof what, "U+%04X is not a character XML allows", code);
            mend(n, kByte, what);
        } else {
            p_ += n;
        }
    }

    // Comments, CDATA and processing instructions are passed over as text (references inside them
    // are no references); a tag has its attributes counted when the file could have too many.
    bool markup() {
        auto startsWith = [this](std::string_view s) {
            return static_cast<size_t>(end_ - p_) >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0;
        };
        if (startsWith("<!--")) {
            passOver(4, "-->");
        } else if (startsWith("<![CDATA[")) {
            passOver(9, "]]>");
        } else if (startsWith("<?")) {
            passOver(2, "?>");
        } else if (startsWith("<!")) {
            passOver(2, ">");
        } else if (countAttributes_) {
            return tag();
        } else {
            ++p_;
        }
        return true;
    }

    void passOver(size_t opening, std::string_view closing) {
        p_ += opening;
        std::string_view rest(reinterpret_cast<const char*>(p_), static_cast<size_t>(end_ - p_));
        size_t at = rest.find(closing);
        const unsigned char* stop = at == std::string_view::npos ? end_ : p_ + at;
        while (p_ < stop) {
            while (p_ < stop && (kPlain.plain[*p_] || *p_ == '<' || *p_ == '&')) {
                ++p_;
            }
            if (p_ < stop) {
                byte();
            }
        }
        p_ = stop < end_ ? stop + closing.size() : end_;
    }

    bool tag() {
        const int tagLine = line();
        int attributes = 0;
        unsigned char quote = 0;
        ++p_;
        while (p_ < end_) {
            const unsigned char c = *p_;
            if (quote != 0) {
                if (c == quote) {
                    quote = 0;
                } else if (c == '&') {
                    reference();
                    continue;
                }
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                if (++attributes > XmlScan::kMaxAttributes) {
                    char what[96];
                    std::snprintf(what, sizeof what,
                                  "an element with more than %d attributes; the file is refused",
                                  XmlScan::kMaxAttributes);
                    problems_.push_back({tagLine, what});
                    return false;
                }
            } else if (c == '>' || c == '<') {
                break;
            }
            if (kPlain.plain[c]) {
                ++p_;
            } else {
                byte();
            }
        }
        if (p_ < end_ && *p_ == '>') {
            ++p_;
        }
        return true;
    }

    // "&#123;" or "&#x7B;": a reference to a character that XML does not have is mended.
    void reference() {
        const unsigned char* q = p_ + 1;
        if (q >= end_ || *q != '#') {
            ++p_;
            return;
        }
        ++q;
        const bool hex = q < end_ && *q == 'x';
        if (hex) {
            ++q;
        }
        const unsigned char* digits = q;
        uint64_t value = 0;
        for (; q < end_ && q - digits < 16; ++q) {
            int d = *q >= '0' && *q <= '9'          ? *q - '0'
                    : hex && *q >= 'a' && *q <= 'f' ? *q - 'a' + 10
                    : hex && *q >= 'A' && *q <= 'F' ? *q - 'A' + 10
                                                    : -1;
            if (d < 0) {
                break;
            }
            value = value * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        }
        if (q == digits || q >= end_ || *q != ';') {
            ++p_; // not a reference in the form the parser reads; it stays text
            return;
        }
        const size_t length = static_cast<size_t>(q + 1 - p_);
        if (value > 0x10FFFF || !isXmlChar(static_cast<uint32_t>(value))) {
            std::string what = "the character reference '" +
                               std::string(reinterpret_cast<const char*>(p_), length) +
                               "' is not a character";
            mend(length, kReference, what.c_str());
            return;
        }
        p_ += length;
    }

    // Puts U+FFFD in place of the n bytes at p_.
    void mend(size_t n, Kind kind, const char* what) {
        const size_t at = static_cast<size_t>(p_ - begin_);
        out_.append(text_, copied_, at - copied_);
        out_ += kReplacement;
        copied_ = at + n;
        mended_ = true;
        if (named_[kind]++ < XmlScan::kMaxNamed) {
            problems_.push_back({line(), std::string(what) + "; U+FFFD is read in its place"});
        }
        p_ += n;
    }

    void finish() {
        static const char* const kWhat[kKinds] = {"bad character references", "bad bytes"};
        for (int k = 0; k < kKinds; ++k) {
            if (named_[k] > XmlScan::kMaxNamed) {
                problems_.push_back({0, std::to_string(named_[k] - XmlScan::kMaxNamed) + " more " + kWhat[k] +
                                            " mended the same way"});
            }
        }
        if (mended_) {
            out_.append(text_, copied_, std::string::npos);
            text_.swap(out_);
        }
    }

    std::string& text_;
    std::vector<XmlScan::Problem>& problems_;
    const unsigned char* p_;
    const unsigned char* begin_;
    const unsigned char* end_;
    const unsigned char* counted_;
    int line_ = 1;
    bool countAttributes_ = false;
    std::string out_;
    size_t copied_ = 0;
    bool mended_ = false;
    int named_[kKinds] = {};
};

} // namespace

bool XmlScan::scan(std::string& text, std::vector<Problem>& problems) {
    return Scanner(text, problems).run();
}
