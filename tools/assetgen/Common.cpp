/*
 * Gives the generator its file access, path and text splitting, change hashing and key=value
 * options. Failures are reported through return values, with no messages printed here. Writing
 * builds on the path helpers: the parent is cut from the path and created before the file is
 * opened. Recipe options go from splitWords through parseKeyValues into a KeyValues list, which is
 * searched from the front.
 */
#include "Common.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ag {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool makeDirs(const std::string& dir) {
    // A bare file name has no parent, so parentOf returns an empty string; that means there is
    // nothing to create.
    if (dir.empty()) {
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeFile(const std::string& path, const void* data, size_t size) {
    if (!makeDirs(parentOf(path))) {
        return false;
    }
    // Every output belongs to exactly one job, so its temporary name cannot collide.
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose flushes the last buffered bytes and can fail on a full disk, so its result counts. It
    // stands first so that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) {
        return {};
    }
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

// Continues from the current value, so the order of calls matters. The string overload adds a zero
// byte after each string, which keeps "ab","c" apart from "a","bc".
void Hash::add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        value ^= p[i];
        value *= 1099511628211ULL;
    }
}

std::string Hash::hex() const {
    // Sixteen digits, padded with zeros, plus the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}

bool KeyValues::has(const std::string& key) const {
    for (const auto& kv : items) {
        if (kv.first == key) {
            return true;
        }
    }
    return false;
}

// The first of several equal keys wins.
std::string KeyValues::get(const std::string& key, const std::string& fallback) const {
    for (const auto& kv : items) {
        if (kv.first == key) {
            return kv.second;
        }
    }
    return fallback;
}

double KeyValues::number(const std::string& key, double fallback) const {
    std::string v = get(key);
    if (v.empty()) {
        return fallback;
    }
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // The whole value must be a number: "3px" gives the fallback, as does an empty or absent one.
    return (end && *end == '\0') ? d : fallback;
}

// Starts at index first, so a caller can skip leading words. Splits at the first '=': "a=b=c"
// gives key "a" and value "b=c", "a=" gives an empty value, and "=x" is an error. Pairs read
// before a bad word stay in out.
bool parseKeyValues(const std::vector<std::string>& words, size_t first, KeyValues& out, std::string& bad) {
    for (size_t i = first; i < words.size(); ++i) {
        auto eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0) {
            bad = words[i];
            return false;
        }
        out.items.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
    }
    return true;
}

} // namespace ag
