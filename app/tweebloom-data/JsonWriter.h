#pragma once

#include <string>
#include <vector>

// Builds a JSON text with two-space indentation. Keys and values are added in order; the writer
// puts the commas and escapes the strings (UTF-8 passes through).
class JsonWriter {
public:
    void beginObject(const char* key = nullptr);
    void endObject();
    // A compact array is written on one line (for short lists of numbers).
    void beginArray(const char* key = nullptr, bool compact = false);
    void endArray();

    void value(const char* key, const char* text);
    void value(const char* key, const std::string& text) { value(key, text.c_str()); }
    void value(const char* key, int number);
    void value(const char* key, double number);
    void value(const char* key, bool flag);
    // Array elements.
    void element(int number) { value(nullptr, number); }
    void element(const char* text) { value(nullptr, text); }

    const std::string& text() const { return out_; }
    static std::string quote(const char* text);

private:
    void open(const char* key);
    void newline();

    std::string out_;
    std::vector<bool> first_ = {true};
    std::vector<bool> compact_ = {false};
};
