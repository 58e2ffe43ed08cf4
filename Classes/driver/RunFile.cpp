/*
 * Reads a recorded run from a line-based text file, writes the same format while a run goes on,
 * and computes a digest of the game's data files. load checks the version line, sorts the lines
 * after it by their first word, hands words it does not know to the input script parser, and
 * cross-checks the end line against the frames seen. headerText builds the opening lines, which
 * RunRecorder::open writes first. Touches, screen sizes and hashes follow as they happen. finish
 * must come last, because load refuses a file without an end line.
 */
#include "driver/RunFile.h"

#include "driver/StateDump.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Two lower-case digits per byte, high half first: byte 171 gives 10 and 11, so "ab". The loop
// variable is unsigned so that bytes above 127 do not become negative indexes into the digit
// table.
std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The reverse of toHex, taking lower-case digits alone. Empty text succeeds with empty bytes;
// after a bad digit, out holds the bytes decoded before it.
bool fromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) {
        return false;
    }
    auto nibble = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        // "4" and "1" give 4 * 16 + 1 = 65, the byte for "A".
        out += char(hi * 16 + lo);
    }
    return true;
}

// A whole number that fits: a seed or frame count past the range is an error, not clamped.
bool readNumber(const std::string& text, int64_t& out) {
    // strtoll would skip leading blanks by itself, so they are refused here.
    if (text.empty() || text[0] == ' ' || text[0] == '\t') {
        return false;
    }
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise fail a good number.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // out is written even when the result is false: "12x" stores 12, then fails because parsing
    // stopped at the x.
    out = v;
    return errno == 0 && end != text.c_str() && *end == '\0';
}

// getline removes only the newline, so a file with CRLF line ends would leave a return character
// that makes readNumber fail.
void dropCarriageReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
}

} // namespace

// Fills the object in place without resetting it, so start from a fresh RunFile. After a failure
// the fields read so far stay set.
bool RunFile::load(const std::string& path, std::string& error) {
    std::string text;
    if (!InputScript::readTextFile(path, text, error)) {
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int number = 1;
    // Takes the line number by reference, so the message names the line being read at the time of
    // the call. It returns false so that callers can return its result directly.
    auto fail = [&](const std::string& why) {
        error = path + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    std::getline(in, line);
    dropCarriageReturn(line);
    if (line.rfind("tweebloom-run ", 0) != 0) {
        return fail("not a run file");
    }
    // 14 is the length of the prefix with its trailing space.
    const std::string versionText = line.substr(14);
    int64_t v = 0;
    // The result is kept until after the digits check: "+1" parses but is refused as no run file,
    // while twenty nines are all digits and get the version message though they do not fit.
    bool isNumber = readNumber(versionText, v);
    if (versionText.empty() || versionText.find_first_not_of("0123456789") != std::string::npos) {
        return fail("not a run file");
    }
    if (!isNumber || v != kVersion) {
        // Written as the file has it: a version too large for a number is a version all the same.
        error = path + ": a run file of format version " + versionText + "; this game reads version " +
                std::to_string(kVersion);
        return false;
    }
    version = int(v);
    bool ended = false;
    uint64_t lastFrame = 0;
    while (std::getline(in, line)) {
        ++number;
        dropCarriageReturn(line);
        std::istringstream words(line);
        std::string word, value;
        words >> word;
        // The value is the rest of the line with its inner spaces: "screen 1 480 640" gives "1 480
        // 640". A keyword alone leaves it empty, which suits an empty store but fails as a number.
        std::getline(words >> std::ws, value);
        if (word.empty() || word[0] == '#') {
            continue;
        }
        // Checked after blank and comment lines are skipped, so those may still follow the end
        // line.
        if (ended) {
            return fail("text after the end line");
        }
        if (word == "seed") {
            if (!readNumber(value, seedMs)) {
                return fail("seed must be a whole number");
            }
        } else if (word == "start") {
            if (!readNumber(value, v) || v < 0 || v > 99) {
                return fail("start must be a screen code");
            }
            startCode = int(v);
        } else if (word == "stage") {
            if (!readNumber(value, v) || v < 1 || v > 9999) {
                return fail("stage must be a stage number");
            }
            stage = int(v);
        } else if (word == "data") {
            dataHash = value;
        } else if (word == "store") {
            if (!fromHex(value, store)) {
                return fail("store must be hex bytes");
            }
        } else if (word == "daily") {
            if (value.size() != 10 || value[4] != '-' || value[7] != '-') {
                return fail("daily must be a date YYYY-MM-DD");
            }
            daily = value;
        } else if (word == "watch") {
            if (!readNumber(value, v) || v < 0) {
                return fail("watch must be a frame");
            }
            watchFrame = uint64_t(v);
        } else if (word == "screen") {
            std::istringstream parts(value);
            uint64_t frame = 0;
            int width = 0, height = 0;
            if (!(parts >> frame >> width >> height) || frame == 0 || width <= 0 || height <= 0) {
                return fail("expected 'screen FRAME WIDTH HEIGHT'");
            }
            // Keyed by frame, so a second line for the same frame replaces the first.
            screens[frame] = {width, height};
        } else if (word == "hash") {
            std::istringstream parts(value);
            uint64_t frame = 0;
            std::string hex;
            if (!(parts >> frame >> hex) || frame == 0) {
                return fail("expected 'hash FRAME HEX'");
            }
            hashes[frame] = hex;
            lastFrame = std::max(lastFrame, frame);
        } else if (word == "end") {
            if (!readNumber(value, v) || v < 0) {
                return fail("end must be a frame count");
            }
            frames = uint64_t(v);
            ended = true;
        } else {
            // Event lines begin with a frame number instead of a keyword, so the whole line goes
            // to the parser.
            InputScript::Event e;
            bool isEvent = false;
            std::string why;
            if (!InputScript::parseLine(line, e, isEvent, why)) {
                return fail(why);
            }
            input.addEvent(e);
            lastFrame = std::max(lastFrame, e.frame);
        }
    }
    if (!ended) {
        return fail("the run file has no end line (the recording was cut short)");
    }
    input.sortByFrame();
    if (lastFrame > frames) {
        return fail("a line after the last frame");
    }
    // A recording holds a hash every kHashEvery frames up to its end: an end line past the last
    // one is not what was recorded (and could ask for a replay without end).
    uint64_t lastHash = hashes.empty() ? 0 : hashes.rbegin()->first;
    // With the last hash at frame 600, an end of 659 passes and 660 is refused, since a hash was
    // due there. Without hashes, up to 59 frames pass.
    if (frames >= lastHash + kHashEvery) {
        return fail("the end line says " + std::to_string(frames) + " frames, but the hashes stop at frame " +
                    std::to_string(lastHash) + " (the run file is cut or edited)");
    }
    return true;
}

std::string RunFile::hashDataFiles(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // The error code overload makes a missing data directory yield no entries instead of throwing.
    // Subdirectories are not entered.
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "data", ec)) {
        if (entry.is_regular_file(ec)) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting keeps the digest the same between machines. The
    // instruction catalogue is appended afterwards and stays last.
    std::sort(files.begin(), files.end());
    fs::path instructions = fs::path(root) / "material/instructions/i_data.xml";
    if (fs::is_regular_file(instructions, ec)) {
        files.push_back(instructions);
    }
    std::string all;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // The file name is part of the digest, so a rename changes it, and the zero byte keeps
        // name and content hash from running together. A file that cannot be opened counts as
        // empty.
        all += file.filename().string();
        all += '\0';
        all += StateDump::hex(StateDump::hash(bytes.str()));
    }
    return StateDump::hex(StateDump::hash(all));
}

std::string RunFile::headerText(const RunFile& header) {
    char line[128];
    std::snprintf(line, sizeof line, "tweebloom-run %d\nseed %lld\nstart %d\n", kVersion,
                  static_cast<long long>(header.seedMs), header.startCode);
    std::string text = line;
    // Optional lines are left out at their default values, which load then leaves as they are in a
    // fresh object.
    if (header.stage > 0) {
        text += "stage " + std::to_string(header.stage) + "\n";
    }
    if (!header.daily.empty()) {
        text += "daily " + header.daily + "\n";
    }
    if (header.watchFrame) {
        text += "watch " + std::to_string(header.watchFrame) + "\n";
    }
    // Hex keeps the store on one line whatever bytes it holds, newlines included.
    text += "data " + header.dataHash + "\nstore " + toHex(header.store) + "\n";
    return text;
}

// Closes without an end line, so load reports a recording that never reached finish as cut short.
RunRecorder::~RunRecorder() {
    if (file_) {
        std::fclose(file_);
    }
}

bool RunRecorder::open(const std::string& path, const RunFile& header, std::string& error) {
    // An existing file at this path is emptied. Binary mode keeps line ends the same on each
    // platform.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "--record: cannot write " + path;
        return false;
    }
    std::fputs(RunFile::headerText(header).c_str(), file_);
    return true;
}

void RunRecorder::event(const InputScript::Event& event) {
    if (file_) {
        std::fprintf(file_, "%s\n", InputScript::formatLine(event).c_str());
    }
}

void RunRecorder::screen(uint64_t frame, int width, int height) {
    if (file_) {
        std::fprintf(file_, "screen %llu %d %d\n", static_cast<unsigned long long>(frame), width, height);
    }
}

void RunRecorder::hash(uint64_t frame, const std::string& hex) {
    if (file_) {
        std::fprintf(file_, "hash %llu %s\n", static_cast<unsigned long long>(frame), hex.c_str());
    }
}

bool RunRecorder::finish(uint64_t frames) {
    if (!file_) {
        return false;
    }
    std::fprintf(file_, "end %llu\n", static_cast<unsigned long long>(frames));
    // Output is buffered, so a full disk may not show until this flush.
    bool ok = std::fflush(file_) == 0;
    // fclose stands before the && so that the file is closed even when the flush failed.
    ok = std::fclose(file_) == 0 && ok;
    // Keeps the destructor from closing the file again and turns later writes into no-ops.
    file_ = nullptr;
    return ok;
}
