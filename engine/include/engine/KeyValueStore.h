#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

// The settings store that keeps the player's progress: typed values by key (up to 255 bytes).
// Values are held as text with their type, so a number read as another type converts the way the
// C library does (a float 12.7 read as an integer is 12).
//
// The file never loses or corrupts what was flushed: a flush writes a temporary file, syncs it,
// renames it over the old one and syncs the directory. A missing file reads as empty; an unreadable
// or corrupt one reads as empty, is logged once and kept aside under a new name. Records of an
// intact file that no setter could have written (an empty, over-long or repeated key, a number
// that is not one) are set aside with a line each, and the file as it was is kept aside too.
//
// A flush that fails (a full disk) leaves the old file as it was; the store logs it once, tells
// the save-problem handler, and the next flush tries again with everything held in memory.
class KeyValueStore {
public:
    enum class Type { Bool, Int, Float, Double, Text };
    struct Value {
        Type type;
        std::string text;
        bool operator==(const Value&) const = default;
    };
    // A record of a store file that is set aside when it is loaded, and why.
    struct Refused {
        std::string key;
        std::string why;
    };
    static constexpr size_t kMaxKeyLength = 255;
    // A store file past this is not one the game wrote: it is kept aside like a corrupt one.
    static constexpr size_t kMaxFileBytes = 16u << 20;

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
    // Writes the whole store to its file; false when it could not (logged when saving starts to
    // fail and when it works again, not at every try).
    bool flush();
    // Whether the last flush failed: what is in memory is newer than the file.
    bool isSaveFailing() const { return failing_; }
    // Called once each time saving starts to fail, with why (on the game loop, from flush).
    void setSaveProblemHandler(std::function<void(const std::string& why)> handler) {
        problemHandler_ = std::move(handler);
    }

    const std::map<std::string, Value>& all() const { return values_; }
    void clearInMemory() { values_.clear(); }

    // Text encoding of a whole store (what a flush writes); exposed for tests.
    static std::string serialize(const std::map<std::string, Value>& values);
    // False for a file that is not a store or is damaged. Of an intact file, records no setter
    // could have written go to `refused` (when given) instead of `out`; a repeated key keeps its
    // first record.
    static bool parse(const std::string& bytes, std::map<std::string, Value>& out,
                      std::vector<Refused>* refused = nullptr);

private:
    void set(const std::string& key, Type type, std::string text);
    void keepAside(const std::string& why, bool move);
    std::map<std::string, Value> values_;
    std::string path_;
    bool failing_ = false;
    std::function<void(const std::string&)> problemHandler_;
};

} // namespace eng
