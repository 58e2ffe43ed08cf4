/*
 * Converts between UTF-8 bytes and 32-bit code points, putting U+FFFD where the input does not
 * form a sequence.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// UTF-8 texts as code points and back.

// Code points of a UTF-8 text; a broken byte becomes U+FFFD.
inline std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = uint8_t(s[i]);
        uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A lead byte whose sequence would run past the end gives one U+FFFD and ends the
        // decoding, so the loop below can index s without a bounds test.
        if (extra && i + size_t(extra) >= s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and ends as
        // 0x20AC.
        for (int k = 1; k <= extra; ++k) {
            auto cc = uint8_t(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Step over the lead byte only, so the byte that broke the sequence is read again as a
            // possible start: C3 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Picks the shortest form by range. U+00E9 is below 0x800 and becomes C3 A9.
inline void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace eng
