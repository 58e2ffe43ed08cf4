/*
 * Turns attribute text into numbers and flags, refusing text with anything left over after the
 * value. Scales and colour bytes are read by the float reader and then narrowed; integers go
 * through strtol with similar checks. Outputs count only when the result is true, because the
 * float reader stores numbers as it goes.
 */
#include "LayoutText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {
const char* skipSpaces(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
        ++p;
    }
    return p;
}
} // namespace

bool layoutParseFloats(const std::string& text, float* out, int count, bool* percent) {
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        p = skipSpaces(p);
        char* end = nullptr;
        // strtof touches errno only on failure, so an old ERANGE must be cleared first. The
        // isfinite test refuses "inf" and "nan", which strtof accepts.
        errno = 0;
        float v = std::strtof(p, &end);
        if (end == p || errno == ERANGE || !std::isfinite(v)) {
            return false;
        }
        p = skipSpaces(end);
        bool isPercent = false;
        if (*p == '%') {
            if (!percent) {
                return false;
            }
            isPercent = true;
            p = skipSpaces(p + 1);
        }
        if (percent) {
            percent[i] = isPercent;
        }
        out[i] = v;
        // A comma is demanded between numbers but not consumed after the last one, so "1,2," read
        // as two numbers fails the final end check.
        if (i + 1 < count) {
            if (*p != ',') {
                return false;
            }
            ++p;
        }
    }
    return *skipSpaces(p) == '\0';
}

bool layoutParseScale(const std::string& text, float& sx, float& sy) {
    float v[2];
    if (text.find(',') == std::string::npos) {
        if (!layoutParseFloats(text, v, 1)) {
            return false;
        }
        sx = sy = v[0];
        return true;
    }
    if (!layoutParseFloats(text, v, 2)) {
        return false;
    }
    sx = v[0];
    sy = v[1];
    return true;
}

bool layoutParseBool(const std::string& text, bool& out) {
    if (text == "true") {
        out = true;
        return true;
    }
    if (text == "false") {
        out = false;
        return true;
    }
    return false;
}

bool layoutParseInt(const std::string& text, int& out) {
    const char* p = skipSpaces(text.c_str());
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(p, &end, 10);
    // A long may be wider than an int, so the int range is tested before the cast.
    if (end == p || errno == ERANGE || v < -2147483647L - 1 || v > 2147483647L || *skipSpaces(end) != '\0') {
        return false;
    }
    out = int(v);
    return true;
}

bool layoutParseBytes(const std::string& text, int* out, int count) {
    float v[4];
    if (count > 4 || !layoutParseFloats(text, v, count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // Tested before rounding: 255.4 is refused, while 127.5 becomes 128.
        if (v[i] < 0 || v[i] > 255) {
            return false;
        }
        out[i] = int(std::lround(v[i]));
    }
    return true;
}

} // namespace eng
