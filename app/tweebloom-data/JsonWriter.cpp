/*
 * Appends JSON to a single string, guided by two parallel stacks whose top entries describe the
 * innermost open container: whether it is still empty and whether it stays on one line. Each begin
 * call pushes to both and each end call pops both, so the calls must balance; the bottom entry
 * stands for the top level. Every value and container start passes through open, which places the
 * comma, the line break and the key.
 */
#include "JsonWriter.h"

#include <cmath>
#include <cstdio>

std::string JsonWriter::quote(const char* text) {
    std::string s = "\"";
    for (const char* p = text ? text : ""; *p; ++p) {
        // Where char is signed, UTF-8 bytes are negative and would pass the test for control
        // characters below without this cast.
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '"':
            s += "\\\"";
            break;
        case '\\':
            s += "\\\\";
            break;
        case '\n':
            s += "\\n";
            break;
        case '\r':
            s += "\\r";
            break;
        case '\t':
            s += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                s += buf;
            } else {
                s += static_cast<char>(c);
            }
        }
    }
    return s + "\"";
}

void JsonWriter::newline() {
    out_ += '\n';
    // The bottom entry is not a container, so two open containers give a size of 3 and an indent
    // of 4 spaces.
    out_.append(2 * (first_.size() - 1), ' ');
}

void JsonWriter::open(const char* key) {
    if (!first_.back()) {
        out_ += compact_.back() ? ", " : ",";
    }
    first_.back() = false;
    // Nothing breaks the line at the top level, so the text does not start with an empty line.
    if (first_.size() > 1 && !compact_.back()) {
        newline();
    }
    if (key != nullptr) {
        out_ += quote(key) + ": ";
    }
}

void JsonWriter::beginObject(const char* key) {
    open(key);
    out_ += '{';
    first_.push_back(true);
    compact_.push_back(false);
}

void JsonWriter::endObject() {
    bool empty = first_.back();
    // Popped before the line break, so the closing brace lines up with the line that opened the
    // object. An empty one stays as {}.
    first_.pop_back();
    compact_.pop_back();
    if (!empty) {
        newline();
    }
    out_ += '}';
    if (first_.size() == 1) {
        out_ += '\n';
    }
}

void JsonWriter::beginArray(const char* key, bool compact) {
    open(key);
    out_ += '[';
    first_.push_back(true);
    compact_.push_back(compact);
}

void JsonWriter::endArray() {
    bool empty = first_.back();
    bool compact = compact_.back();
    first_.pop_back();
    compact_.pop_back();
    if (!empty && !compact) {
        newline();
    }
    out_ += ']';
    if (first_.size() == 1) {
        out_ += '\n';
    }
}

void JsonWriter::value(const char* key, const char* text) {
    open(key);
    out_ += quote(text);
}

void JsonWriter::value(const char* key, int number) {
    open(key);
    out_ += std::to_string(number);
}

void JsonWriter::value(const char* key, double number) {
    open(key);
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(number)) {
        out_ += "null";
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", number);
    out_ += buf;
}

void JsonWriter::value(const char* key, bool flag) {
    open(key);
    out_ += flag ? "true" : "false";
}
