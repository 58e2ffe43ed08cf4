// Small helpers shared by the asset generator: files, hashing, error text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ag {

// Reads a whole file; false when it cannot be opened.
bool readFile(const std::string& path, std::string& out);
// Writes through a temporary file and a rename, so a reader never sees half a file;
// creates the parent directories first.
bool writeFile(const std::string& path, const void* data, size_t size);
inline bool writeFile(const std::string& path, const std::string& text) {
    return writeFile(path, text.data(), text.size());
}
bool makeDirs(const std::string& dir);
std::string parentOf(const std::string& path);
std::string baseName(const std::string& path);
bool endsWith(const std::string& s, const std::string& tail);
std::string trim(const std::string& s);
std::vector<std::string> splitWords(const std::string& s);

// FNV-1a, 64 bits: enough to notice a changed source, not a security measure.
struct Hash {
    uint64_t value = 1469598103934665603ULL;
    void add(const void* data, size_t size);
    void add(const std::string& s) {
        add(s.data(), s.size());
        add("\0", 1);
    }
    std::string hex() const;
};

// "key=value" words of a recipe line, in order.
struct KeyValues {
    std::vector<std::pair<std::string, std::string>> items;
    bool has(const std::string& key) const;
    std::string get(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback) const;
};
// Parses "a=1 b=x" words; a word without "=" is an error (false, with the word in bad).
bool parseKeyValues(const std::vector<std::string>& words, size_t first, KeyValues& out, std::string& bad);

} // namespace ag
