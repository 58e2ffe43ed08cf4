#pragma once

#include <cstdint>
#include <string>

// Writes one JSON object on one line, members in the order they are added. Floats are printed with
// the fewest digits that read back as the same float (and doubles likewise), so the same state always
// gives the same bytes; NaN and infinities, which JSON cannot hold, are written as null.
class JsonLine {
public:
    // Inside an array, objects go without a key.
    void beginObject(const char* key = nullptr);
    void endObject();
    void beginArray(const char* key);
    void endArray();

    void add(const char* key, bool value);
    void add(const char* key, int value);
    void add(const char* key, int64_t value);
    void add(const char* key, float value);
    void add(const char* key, double value);
    void add(const char* key, const std::string& value);
    void add(const char* key, const char* value) { add(key, std::string(value)); }
    // A member whose value is already JSON text.
    void addRaw(const char* key, const std::string& json);

    const std::string& text() const { return out_; }

    static std::string quote(const std::string& text);
    static std::string number(float value);
    static std::string number(double value);

private:
    void key(const char* name);
    std::string out_;
    bool first_ = true;
};
