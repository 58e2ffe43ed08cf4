#include "engine/KeyValueStore.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

constexpr const char* kHeader = "TWEEBLOOM-STORE 1\n";

uint32_t crc32(const std::string& bytes) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[i] = c;
        }
        ready = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : bytes) {
        c = table[(c ^ ch) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

char typeLetter(KeyValueStore::Type t) {
    switch (t) {
    case KeyValueStore::Type::Bool:
        return 'b';
    case KeyValueStore::Type::Int:
        return 'i';
    case KeyValueStore::Type::Float:
        return 'f';
    case KeyValueStore::Type::Double:
        return 'd';
    case KeyValueStore::Type::Text:
        return 's';
    }
    return 's';
}

bool letterType(char c, KeyValueStore::Type& t) {
    switch (c) {
    case 'b':
        t = KeyValueStore::Type::Bool;
        return true;
    case 'i':
        t = KeyValueStore::Type::Int;
        return true;
    case 'f':
        t = KeyValueStore::Type::Float;
        return true;
    case 'd':
        t = KeyValueStore::Type::Double;
        return true;
    case 's':
        t = KeyValueStore::Type::Text;
        return true;
    default:
        return false;
    }
}

// Reads "<digits> " at pos; false on anything else.
bool readLength(const std::string& s, size_t& pos, size_t& out) {
    size_t start = pos;
    out = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        out = out * 10 + size_t(s[pos] - '0');
        if (out > s.size()) {
            return false;
        }
        ++pos;
    }
    if (pos == start || pos >= s.size() || s[pos] != ' ') {
        return false;
    }
    ++pos;
    return true;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += size_t(n);
    }
    return true;
}

std::string formatFloat(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

std::string formatDouble(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

} // namespace

// One record a line: "<type> <key length> <key> <value length> <value>\n"; lengths make any byte safe.
// The last line is "END <count> <crc32 of everything before it>".
std::string KeyValueStore::serialize(const std::map<std::string, Value>& values) {
    std::string out = kHeader;
    for (const auto& [key, value] : values) {
        out += typeLetter(value.type);
        out += ' ';
        out += std::to_string(key.size());
        out += ' ';
        out += key;
        out += ' ';
        out += std::to_string(value.text.size());
        out += ' ';
        out += value.text;
        out += '\n';
    }
    char trailer[64];
    std::snprintf(trailer, sizeof trailer, "END %zu %08x\n", values.size(), crc32(out));
    out += trailer;
    return out;
}

bool KeyValueStore::parse(const std::string& bytes, std::map<std::string, Value>& out) {
    out.clear();
    const std::string header = kHeader;
    if (bytes.compare(0, header.size(), header) != 0) {
        return false;
    }
    size_t pos = header.size();
    size_t count = 0;
    while (pos < bytes.size()) {
        if (bytes.compare(pos, 4, "END ") == 0) {
            std::string body = bytes.substr(0, pos);
            unsigned long n = 0;
            unsigned crc = 0;
            char tail = 0;
            int got = std::sscanf(bytes.c_str() + pos, "END %lu %8x%c", &n, &crc, &tail);
            size_t lineEnd = bytes.find('\n', pos);
            return got == 3 && tail == '\n' && n == count && crc == crc32(body) &&
                   lineEnd == bytes.size() - 1;
        }
        Type type;
        if (!letterType(bytes[pos], type) || pos + 1 >= bytes.size() || bytes[pos + 1] != ' ') {
            return false;
        }
        pos += 2;
        size_t keyLen = 0, valueLen = 0;
        if (!readLength(bytes, pos, keyLen) || pos + keyLen + 1 > bytes.size()) {
            return false;
        }
        std::string key = bytes.substr(pos, keyLen);
        pos += keyLen;
        if (bytes[pos] != ' ') {
            return false;
        }
        ++pos;
        if (!readLength(bytes, pos, valueLen) || pos + valueLen + 1 > bytes.size()) {
            return false;
        }
        std::string value = bytes.substr(pos, valueLen);
        pos += valueLen;
        if (bytes[pos] != '\n') {
            return false;
        }
        ++pos;
        out[key] = Value{type, value};
        ++count;
    }
    return false; // no trailer: cut short
}

KeyValueStore* KeyValueStore::getInstance() {
    static KeyValueStore store;
    if (store.path_.empty()) {
        store.open(FileUtils::getInstance()->getWritablePath() + "store.kv");
    }
    return &store;
}

void KeyValueStore::open(const std::string& path) {
    path_ = path;
    values_.clear();
    std::string bytes;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        return; // a first run
    }
    if (FileUtils::readFile(path, bytes) && parse(bytes, values_)) {
        return;
    }
    values_.clear();
    // Keep the bad file: never delete it, never overwrite an earlier one.
    std::string aside;
    for (int i = 0;; ++i) {
        aside = path + ".corrupt" + (i ? "." + std::to_string(i) : "");
        struct stat other {};
        if (::stat(aside.c_str(), &other) != 0) {
            break;
        }
    }
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        logWarning("KeyValueStore: %s is unreadable or corrupt; starting empty, the file is kept as %s",
                   path.c_str(), aside.c_str());
    } else {
        logWarning("KeyValueStore: %s is unreadable or corrupt; starting empty (could not move it aside: %s)",
                   path.c_str(), std::strerror(errno));
    }
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return def;
    }
    const std::string& t = it->second.text;
    return t == "true" || (t != "false" && std::atoi(t.c_str()) != 0);
}

int KeyValueStore::getIntegerForKey(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return def;
    }
    if (it->second.type == Type::Bool) {
        return it->second.text == "true" ? 1 : 0;
    }
    return std::atoi(it->second.text.c_str());
}

float KeyValueStore::getFloatForKey(const std::string& key, float def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : std::strtof(it->second.text.c_str(), nullptr);
}

double KeyValueStore::getDoubleForKey(const std::string& key, double def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : std::strtod(it->second.text.c_str(), nullptr);
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second.text;
}

void KeyValueStore::set(const std::string& key, Type type, std::string text) {
    if (key.empty() || key.size() > kMaxKeyLength) {
        logWarning("KeyValueStore: key of %zu bytes refused (1 to %zu allowed)", key.size(), kMaxKeyLength);
        return;
    }
    values_[key] = Value{type, std::move(text)};
}

void KeyValueStore::setBoolForKey(const std::string& key, bool v) {
    set(key, Type::Bool, v ? "true" : "false");
}
void KeyValueStore::setIntegerForKey(const std::string& key, int v) {
    set(key, Type::Int, std::to_string(v));
}
void KeyValueStore::setFloatForKey(const std::string& key, float v) {
    set(key, Type::Float, formatFloat(v));
}
void KeyValueStore::setDoubleForKey(const std::string& key, double v) {
    set(key, Type::Double, formatDouble(v));
}
void KeyValueStore::setStringForKey(const std::string& key, const std::string& v) {
    set(key, Type::Text, v);
}
void KeyValueStore::removeKey(const std::string& key) {
    values_.erase(key);
}

bool KeyValueStore::flush() {
    if (path_.empty()) {
        return false;
    }
    std::string bytes = serialize(values_);
    std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError("KeyValueStore: cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
        logError("KeyValueStore: cannot save %s: %s", path_.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk.
    size_t slash = path_.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path_.substr(0, slash == 0 ? 1 : slash);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace eng
