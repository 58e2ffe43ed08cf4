#pragma once

#include <map>
#include <string>

namespace eng {

// The settings store that keeps the player's progress: typed values by key (up to 255 bytes).
// Values are held as text with their type, so a number read as another type converts the way the
// C library does (a float 12.7 read as an integer is 12).
//
// The file never loses or corrupts what was flushed: a flush writes a temporary file, syncs it,
// renames it over the old one and syncs the directory. A missing file reads as empty; an unreadable
// or corrupt one reads as empty, is logged once and kept aside under a new name.
class KeyValueStore {
public:
    enum class Type { Bool, Int, Float, Double, Text };
    struct Value {
        Type type;
        std::string text;
        bool operator==(const Value&) const = default;
    };
    static constexpr size_t kMaxKeyLength = 255;

    static KeyValueStore* getInstance();
    // Opens the store at `path` (loading it); the default lives in the writable directory.
    void open(const std::string& path);
    const std::string& getPath() const { return path_; }

    bool getBoolForKey(const std::string& key, bool def = false) const;
    int getIntegerForKey(const std::string& key, int def = 0) const;
    float getFloatForKey(const std::string& key, float def = 0) const;
    double getDoubleForKey(const std::string& key, double def = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& def = "") const;

    // Keys longer than kMaxKeyLength are refused with a log line.
    void setBoolForKey(const std::string& key, bool v);
    void setIntegerForKey(const std::string& key, int v);
    void setFloatForKey(const std::string& key, float v);
    void setDoubleForKey(const std::string& key, double v);
    void setStringForKey(const std::string& key, const std::string& v);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void removeKey(const std::string& key);
    // Writes the whole store to its file; false (and a log line) when it could not.
    bool flush();

    const std::map<std::string, Value>& all() const { return values_; }
    void clearInMemory() { values_.clear(); }

    // Text encoding of a whole store (what a flush writes); exposed for tests.
    static std::string serialize(const std::map<std::string, Value>& values);
    static bool parse(const std::string& bytes, std::map<std::string, Value>& out);

private:
    void set(const std::string& key, Type type, std::string text);
    std::map<std::string, Value> values_;
    std::string path_;
};

} // namespace eng
