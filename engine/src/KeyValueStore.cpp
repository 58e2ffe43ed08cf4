/*
 * Keeps typed values under string keys in memory and saves them as one checksummed text file. The
 * setters change only the map; flush() writes the whole map to a temporary file and renames it
 * over the old one. open() reads the file back through parse(), which tells a broken file from a
 * sound file with a few bad records. In both cases keepAside() preserves the original before a
 * later flush can replace it. The getters convert between types where they can and otherwise
 * mostly fall back to the caller's default.
 */
#include "engine/KeyValueStore.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

// parse() compares this byte for byte, newline included. After a change here, existing files fail
// to parse and open() puts them aside.
constexpr const char* kHeader = "TWEEBLOOM-STORE 1\n";

// The common reflected CRC-32, with its table built on the first call. Start value and final xor
// are both all ones, so an empty string gives 0.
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

// These letters are part of the file format, and letterType() must stay the exact reverse.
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
        // No length can exceed the file it stands in. Stopping here also keeps a long run of
        // digits from growing the number without bound.
        if (out > s.size()) {
            return false;
        }
        ++pos;
    }
    // At least one digit and the closing blank are required. For "12 " the result is 12 and pos
    // ends just after the blank.
    if (pos == start || pos >= s.size() || s[pos] != ' ') {
        return false;
    }
    ++pos;
    return true;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped; an
        // interrupted call is repeated.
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

// A whole number by the rules of the C library (leading blanks, a sign, digits, then anything),
// false when there are no digits or the number does not fit an int.
bool leadingInt(const std::string& text, int& out, bool* whole = nullptr) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would look
    // like a new one.
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        return false;
    }
    // The stricter test is for text the setter could have written. "12abc" gives 12 but is not
    // whole, and neither is "+12".
    if (whole) {
        *whole = *end == '\0' && !text.empty() && text[0] != ' ' && text[0] != '+';
    }
    out = int(v);
    return true;
}

// Why a value of this type could not have come from its setter; "" when it could.
std::string refusedValue(KeyValueStore::Type type, const std::string& text) {
    auto quoted = [&text] { return "'" + text.substr(0, 40) + (text.size() > 40 ? "...'" : "'"); };
    switch (type) {
    case KeyValueStore::Type::Bool:
        return text == "true" || text == "false" ? "" : quoted() + " is not true or false";
    case KeyValueStore::Type::Int: {
        int v = 0;
        bool whole = false;
        return leadingInt(text, v, &whole) && whole
                   ? ""
                   : quoted() + " is not a whole number within the int range";
    }
    case KeyValueStore::Type::Float:
    case KeyValueStore::Type::Double: {
        const char* begin = text.c_str();
        char* end = nullptr;
        std::strtod(begin, &end);
        // The entire text must be consumed. strtod also accepts "inf" and "nan", which is what the
        // formatting functions below write for such values.
        return end != begin && *end == '\0' && text[0] != ' ' ? "" : quoted() + " is not a number";
    }
    case KeyValueStore::Type::Text:
        return "";
    }
    return "";
}

// A key as a log line can show it: printable, and not too long.
std::string shownKey(const std::string& key) {
    std::string out;
    // Control and non-ASCII bytes become '?', so a damaged key cannot break up the log line. The
    // byte count is that of the full key: "a", newline, "b" shows as 'a?b' (3 bytes).
    for (unsigned char c : key.substr(0, 40)) {
        out += c >= 0x20 && c < 0x7F ? char(c) : '?';
    }
    return "'" + out + (key.size() > 40 ? "...'" : "'") + " (" + std::to_string(key.size()) + " bytes)";
}

// Nine significant digits are enough to read the same float back: 0.1f is written as 0.100000001.
std::string formatFloat(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// A double needs seventeen digits for the same round trip: 0.1 becomes 0.10000000000000001.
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
    // The map is sorted by key, so equal contents give equal bytes. A Bool "music" set to true
    // becomes "b 5 music 4 true" and a newline.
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
    // The checksum is taken before the trailer is appended and covers the header as well.
    std::snprintf(trailer, sizeof trailer, "END %zu %08x\n", values.size(), crc32(out));
    out += trailer;
    return out;
}

// Returns false when the file's structure, count or checksum is wrong; out may then hold the
// records read so far, and the caller must drop them. A well-formed record with an unacceptable
// key or value goes to refused instead, and the rest of the file still counts.
bool KeyValueStore::parse(const std::string& bytes, std::map<std::string, Value>& out,
                          std::vector<Refused>* refused) {
    out.clear();
    if (refused) {
        refused->clear();
    }
    const std::string header = kHeader;
    if (bytes.compare(0, header.size(), header) != 0) {
        return false;
    }
    size_t pos = header.size();
    size_t count = 0;
    while (pos < bytes.size()) {
        // No type letter is 'E', so this cannot be mistaken for a record. The same text inside a
        // key or value is stepped over by its length and not seen here.
        if (bytes.compare(pos, 4, "END ") == 0) {
            std::string body = bytes.substr(0, pos);
            unsigned long n = 0;
            unsigned crc = 0;
            char tail = 0;
            // The %c picks up the newline after the checksum. Together with the lineEnd test it
            // demands that the trailer is complete and that nothing follows it.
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
        // The extra byte is the separator after the key, so reading bytes[pos] below stays within
        // the string. The value's check does the same for its newline.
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
        // Counted before it is judged, because the trailer's count includes records that are
        // refused here.
        ++count;
        // For a repeated key the first accepted record stays.
        std::string why = key.empty() || key.size() > kMaxKeyLength
                              ? "a key of " + std::to_string(key.size()) + " bytes (1 to 255 allowed)"
                          : out.count(key) ? std::string("a second record of the key")
                                           : refusedValue(type, value);
        if (why.empty()) {
            out[key] = Value{type, value};
        } else if (refused) {
            refused->push_back({key, why});
        }
    }
    return false; // no trailer: cut short
}

KeyValueStore* KeyValueStore::getInstance() {
    static KeyValueStore store;
    // The first call opens the default file, so the writable path has to be set before it. After
    // that path_ is not empty and the store is not reopened.
    if (store.path_.empty()) {
        store.open(FileUtils::getInstance()->getWritablePath() + "store.kv");
    }
    return &store;
}

void KeyValueStore::open(const std::string& path) {
    path_ = path;
    // Changes that were not flushed are lost at this point, even when the same path is opened
    // again.
    values_.clear();
    failing_ = false;
    std::string bytes;
    std::vector<Refused> refused;
    switch (FileUtils::readRegularFile(path, bytes, kMaxFileBytes)) {
    case FileUtils::Read::Absent: {
        struct stat st {};
        // The reader also answers Absent for a folder or for a path that runs through a plain
        // file. Only a name that truly does not exist is a normal empty start.
        if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
            return; // a first run
        }
        break; // a folder in its place
    }
    case FileUtils::Read::Done:
        if (parse(bytes, values_, &refused)) {
            for (const Refused& r : refused) {
                logWarning("KeyValueStore: %s: the record of key %s is set aside: %s", path.c_str(),
                    shownKey(r.key).c_str(), r.why.c_str());
            }
            if (!refused.empty()) {
                // A copy, not a move: the file stays in use, but the next flush will write it
                // without the refused records.
                keepAside("holds records set aside", false);
            }
            return;
        }
        break;
    default:
        break;
    }
    // A failed parse may have filled part of the map.
    values_.clear();
    keepAside("is unreadable or corrupt; starting empty", true);
}

void KeyValueStore::keepAside(const std::string& why, bool move) {
    // Never delete the file, never overwrite an earlier one kept aside.
    std::string aside;
    // Tries store.kv.corrupt, then store.kv.corrupt.1, store.kv.corrupt.2 and so on. lstat also
    // sees a dangling link, so that name counts as taken.
    for (int i = 0;; ++i) {
        aside = path_ + ".corrupt" + (i ? "." + std::to_string(i) : "");
        struct stat other {};
        if (::lstat(aside.c_str(), &other) != 0) {
            break;
        }
    }
    bool kept = false;
    if (move) {
        kept = std::rename(path_.c_str(), aside.c_str()) == 0;
    } else {
        std::string bytes;
        kept = FileUtils::readRegularFile(path_, bytes, kMaxFileBytes) == FileUtils::Read::Done;
        // O_EXCL makes this fail if the name has been taken since the loop looked.
        int fd = kept ? ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644) : -1;
        kept = fd >= 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
        if (fd >= 0) {
            // The descriptor is closed whatever happened before, and a failing close spoils the
            // copy too.
            kept = ::close(fd) == 0 && kept;
        }
    }
    if (kept) {
        logWarning("KeyValueStore: %s %s; the file as it was is kept as %s", path_.c_str(), why.c_str(),
            aside.c_str());
    } else {
        logWarning("KeyValueStore: %s %s (could not keep the file aside: %s)", path_.c_str(), why.c_str(),
            std::strerror(errno));
    }
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return def;
    }
    const std::string& t = it->second.text;
    // Judged by the text, whatever the stored type: the number 0 is false, 3 is true, and text
    // without a leading number gives the default.
    if (t == "true" || t == "false") {
        return t == "true";
    }
    int v = 0;
    return leadingInt(t, v) ? v != 0 : def;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return def;
    }
    const Value& value = it->second;
    if (value.type == Type::Bool) {
        return value.text == "true" ? 1 : 0;
    }
    if (value.type == Type::Float || value.type == Type::Double) {
        // A decimal read as a whole number loses its fraction, when it fits at all.
        double d = std::strtod(value.text.c_str(), nullptr);
        // Converting a double that does not fit an int is undefined, so the range is tested first.
        // The bounds lie one outside the int range because the fraction is cut off: 2147483647.5
        // becomes 2147483647, while 2147483648.0 gives the default.
        return std::isfinite(d) && d > double(INT_MIN) - 1 && d < double(INT_MAX) + 1 ? int(d) : def;
    }
    int v = 0;
    return leadingInt(value.text, v) ? v : def;
}

float KeyValueStore::getFloatForKey(const std::string& key, float def) const {
    auto it = values_.find(key);
    // The default serves only an absent key; stored text that does not start with a number reads
    // as 0.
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
    // The same key limits as in parse(), so a key accepted here is not refused for its length when
    // the file is read back.
    if (key.empty() || key.size() > kMaxKeyLength) {
        logWarning("KeyValueStore: key of %zu bytes refused (1 to %zu allowed)", key.size(), kMaxKeyLength);
        return;
    }
    // Replaces the type along with the text.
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

// Saves everything, changed or not. Returns false on failure and keeps the values in memory, so
// the caller can simply try again later.
bool KeyValueStore::flush() {
    if (path_.empty()) {
        return false;
    }
    std::string bytes = serialize(values_);
    // In the same folder as the real file, since a rename replaces its target in one step only
    // within one file system.
    std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    int error = fd >= 0 ? 0 : errno;
    if (ok) {
        // The data must be on disk before the rename; otherwise a power cut could leave the real
        // name on an incomplete file.
        ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
        // Taken now, because close() may overwrite errno.
        error = ok ? 0 : errno;
        ok = (::close(fd) == 0) && ok;
        // The first error wins; that of close() is used only when writing and syncing went well.
        error = error ? error : ok ? 0 : errno;
        if (ok && std::rename(tmp.c_str(), path_.c_str()) != 0) {
            ok = false;
            error = errno;
        }
        if (!ok) {
            ::unlink(tmp.c_str());
        }
    }
    if (!ok) {
        // The old file is as it was; what is in memory waits for the next flush.
        if (!failing_) {
            // Only the first failure in a row is logged and passed on. The flag is set before the
            // handler runs, so a flush from inside it that fails does not call it again.
            failing_ = true;
            std::string why = std::strerror(error ? error : EIO);
            logError("KeyValueStore: cannot save %s: %s; the last saved file is kept and saving is tried again",
                path_.c_str(), why.c_str());
            if (problemHandler_) {
                problemHandler_(why);
            }
        }
        return false;
    }
    // The rename itself must reach the disk.
    size_t slash = path_.find_last_of('/');
    // "store.kv" gives ".", "/store.kv" gives "/" and "/data/store.kv" gives "/data".
    std::string dir = slash == std::string::npos ? "." : path_.substr(0, slash == 0 ? 1 : slash);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new file is already in place, so trouble with the folder does not make the
    // save count as failed.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Ends the run of failures, so the next one is reported again.
    if (failing_) {
        failing_ = false;
        log("KeyValueStore: %s is saved again", path_.c_str());
    }
    return true;
}

} // namespace eng
