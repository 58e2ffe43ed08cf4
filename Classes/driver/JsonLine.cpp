/*
 * Builds JSON text by appending to one string. Each member or element passes through key(), which
 * places the comma and the name, and one flag, first_, tells whether the current container is
 * still empty. Callers must pair each begin with its end, as nesting is not checked.
 */
#include "driver/JsonLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The shortest text that reads back as exactly the same value, in plain or exponent form,
// whichever is shorter.
template <class T> std::string shortest(T value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[40];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the length comes from result.ptr. The longest shortest
    // form of a double has 24 characters, well within the buffer.
    return std::string(buffer, result.ptr);
}

} // namespace

void JsonLine::key(const char* name) {
    if (!first_) {
        out_ += ',';
    }
    first_ = false;
    if (name) {
        out_ += quote(name);
        out_ += ':';
    }
}

void JsonLine::beginObject(const char* name) {
    if (name || !out_.empty()) {
        key(name);
    }
    out_ += '{';
    first_ = true;
}

void JsonLine::endObject() {
    out_ += '}';
    // The closed container is itself a member of its parent, so even after an empty one the next
    // sibling needs a comma: {"a":[],"b":1}. This is why no stack of flags is needed.
    first_ = false;
}

void JsonLine::beginArray(const char* name) {
    key(name);
    out_ += '[';
    first_ = true;
}

void JsonLine::endArray() {
    out_ += ']';
    first_ = false;
}

void JsonLine::add(const char* name, bool value) {
    key(name);
    out_ += value ? "true" : "false";
}

void JsonLine::add(const char* name, int value) {
    key(name);
    out_ += std::to_string(value);
}

void JsonLine::add(const char* name, int64_t value) {
    key(name);
    out_ += std::to_string(value);
}

void JsonLine::add(const char* name, float value) {
    key(name);
    out_ += number(value);
}

void JsonLine::add(const char* name, double value) {
    key(name);
    out_ += number(value);
}

void JsonLine::add(const char* name, const std::string& value) {
    key(name);
    out_ += quote(value);
}

void JsonLine::addRaw(const char* name, const std::string& json) {
    key(name);
    // Inserted unchanged: the text must be one valid JSON value without line breaks.
    out_ += json;
}

std::string JsonLine::number(float value) {
    return shortest(value);
}

std::string JsonLine::number(double value) {
    return shortest(value);
}

std::string JsonLine::quote(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fall under the
        // control character test.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            q += buffer;
        } else {
            q += c;
        }
    }
    return q + "\"";
}
