/*
 * Tests a typed key-value store in memory, through its file and across failed or interrupted
 * saves. Most file checks write with one store, or by hand, and read with another, so that the
 * result comes from disk and not from memory. Helpers build files that are damaged, or that have a
 * matching checksum around a bad record, to separate rejecting a whole file from dropping one
 * record. LogCapture objects are created just before the step whose messages are counted, since
 * earlier lines would spoil the counts.
 */
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <limits>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using eng::KeyValueStore;

namespace {

// Owns a fresh directory and deletes it with its contents at the end of the scope, so each test or
// loop turn starts without files from another.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/tweebloom-store-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir() {
        std::string cmd = "rm -rf '" + path_ + "'";
        if (std::system(cmd.c_str()) != 0) {
            ADD_FAILURE() << "could not remove " << path_;
        }
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names starting with a dot are left out, which drops "." and ".." but would also hide a dot
    // file. The order is whatever readdir gives.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        DIR* d = ::opendir(path_.c_str());
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] != '.') {
                out.push_back(e->d_name);
            }
        }
        ::closedir(d);
        return out;
    }

private:
    std::string path_;
};

// The temporary stream closes at the end of the statement, so the bytes are written out before a
// store opens the file. Binary mode keeps them as given.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Compares floats by representation, because 0.0f == -0.0f holds and would hide a lost sign.
uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

} // namespace

TEST(KeyValueStoreTest, EveryValueRoundTripsExactly) {
    TempDir dir;
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       12.7f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       -1e-30f,
                                       16777217.0f,
                                       std::numeric_limits<float>::infinity()};
    // These texts hold characters that could upset a line-based format: newlines, quotes, a nul
    // byte and a line shaped like the trailer. The explicit length 10 keeps the nul and what
    // follows it (3 + 1 + 6 bytes); without it the string would end at "nul".
    const std::vector<std::string> texts = {"",
                                            "plain",
                                            "two\nlines",
                                            "quote \" and 'single'",
                                            "tab\tand\\backslash",
                                            "\xe3\x82\xaf\xe3\x83\xaa\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xab",
                                            std::string("nul\0inside", 10),
                                            "END 3 deadbeef\n"};
    {
        // The writing store lives only in this block, so the checks below can read nothing but
        // what reached the file.
        KeyValueStore s;
        s.open(dir.file("store.kv"));
        for (size_t i = 0; i < floats.size(); ++i) {
            s.setFloatForKey("f" + std::to_string(i), floats[i]);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            s.setStringForKey("s" + std::to_string(i), texts[i]);
        }
        // The smallest int is written as a subtraction because 2147483648 does not fit an int
        // before the minus sign is applied.
        s.setIntegerForKey("GAME_CRYSTAL_NUM", -2147483647 - 1);
        s.setBoolForKey("sound_off", true);
        s.setDoubleForKey("d", 0.1);
        // 255 bytes is the longest key accepted; the test of refused keys uses 256.
        s.setStringForKey(std::string(255, 'k'), "longest key");
        s.setStringForKey("key with spaces\nand a newline", "v");
        ASSERT_TRUE(s.flush());
    }
    KeyValueStore s;
    s.open(dir.file("store.kv"));
    for (size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(bits(s.getFloatForKey("f" + std::to_string(i))), bits(floats[i])) << i;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(s.getStringForKey("s" + std::to_string(i)), texts[i]) << i;
    }
    EXPECT_EQ(s.getIntegerForKey("GAME_CRYSTAL_NUM"), -2147483647 - 1);
    EXPECT_TRUE(s.getBoolForKey("sound_off"));
    EXPECT_EQ(s.getDoubleForKey("d"), 0.1);
    EXPECT_EQ(s.getStringForKey(std::string(255, 'k')), "longest key");
    EXPECT_EQ(s.getStringForKey("key with spaces\nand a newline"), "v");
}

TEST(KeyValueStoreTest, ValuesConvertBetweenTypesLikeTheCLibrary) {
    KeyValueStore s;
    s.setFloatForKey("counter", 12.7f);
    s.setIntegerForKey("n", 5);
    s.setBoolForKey("b", true);
    // Reading this as an integer takes the leading digits, 42, and ignores the rest. The float
    // 12.7 is likewise cut to 12, not rounded to 13.
    s.setStringForKey("t", "42abc");
    EXPECT_EQ(s.getIntegerForKey("counter"), 12);
    EXPECT_FLOAT_EQ(s.getFloatForKey("n"), 5.0f);
    EXPECT_EQ(s.getIntegerForKey("b"), 1);
    EXPECT_EQ(s.getIntegerForKey("t"), 42);
    EXPECT_EQ(s.getIntegerForKey("missing", 9), 9);
    EXPECT_EQ(s.getStringForKey("missing", "dflt"), "dflt");
}

TEST(KeyValueStoreTest, KeysLongerThan255BytesAreRefused) {
    eng::LogCapture logs;
    KeyValueStore s;
    s.setIntegerForKey(std::string(256, 'x'), 1);
    EXPECT_FALSE(s.hasKey(std::string(256, 'x')));
    EXPECT_TRUE(logs.contains("256 bytes refused"));
}

TEST(KeyValueStoreTest, MissingStoreReadsAsEmptyWithoutComplaint) {
    TempDir dir;
    eng::LogCapture logs;
    KeyValueStore s;
    s.open(dir.file("store.kv"));
    EXPECT_TRUE(s.all().empty());
    // An absent file is not the same as a present one of zero bytes, which counts as corrupt and
    // does log a line.
    EXPECT_TRUE(logs.lines().empty());
}

TEST(KeyValueStoreTest, CorruptStoresReadAsEmptyAndAreKeptAside) {
    KeyValueStore good;
    good.setIntegerForKey("GAME_CRYSTAL_NUM", 500);
    good.setStringForKey("name", "bird");
    std::string valid = KeyValueStore::serialize(good.all());
    std::string flipped = valid;
    // Turns 500 into 900, which is still a well-formed record of the same length, so only the
    // checksum can show the change.
    flipped[valid.find("500")] = '9';
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"garbage", "\x89PNG\r\n\x1a\n not a store"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"no trailer", valid.substr(0, valid.find("END"))},
        {"a changed byte", flipped},
        {"wrong count", valid.substr(0, valid.find("END")) + "END 7 00000000\n"},
        {"trailing bytes", valid + "x"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        writeFile(dir.file("store.kv"), bytes);
        // The first name for a set-aside copy is already taken, so the store has to move on to
        // .corrupt.1 and leave this older file as it is.
        writeFile(dir.file("store.kv.corrupt"), "an older bad file");
        eng::LogCapture logs;
        KeyValueStore s;
        s.open(dir.file("store.kv"));
        EXPECT_TRUE(s.all().empty());
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find(dir.file("store.kv")), std::string::npos);
        EXPECT_NE(logs.lines()[0].find("store.kv.corrupt.1"), std::string::npos);
        std::ifstream older(dir.file("store.kv.corrupt"));
        std::string olderText((std::istreambuf_iterator<char>(older)), {});
        EXPECT_EQ(olderText, "an older bad file");
        std::ifstream kept(dir.file("store.kv.corrupt.1"), std::ios::binary);
        std::string keptBytes((std::istreambuf_iterator<char>(kept)), {});
        // The copy must match byte for byte, so that nothing of the damaged file is lost when the
        // next flush replaces store.kv.
        EXPECT_EQ(keptBytes, bytes);
        // The next flush writes a good store again.
        s.setIntegerForKey("GAME_CRYSTAL_NUM", 1);
        EXPECT_TRUE(s.flush());
        KeyValueStore again;
        again.open(dir.file("store.kv"));
        EXPECT_EQ(again.getIntegerForKey("GAME_CRYSTAL_NUM"), 1);
    }
}

TEST(KeyValueStoreTest, AKilledWriterLeavesOneOfTheStatesItFlushed) {
    TempDir dir;
    const std::string path = dir.file("store.kv");
    // The rounds share one path, so later writers start over the file a killed one left. The wait
    // after the first flush grows from 3 ms in round 0 to 31 ms in round 4, so that the kills land
    // at different moments.
    for (int round = 0; round < 5; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            KeyValueStore s;
            s.open(path);
            // The child never leaves this loop except by SIGKILL or _exit. Neither runs
            // destructors, so the child cannot delete the directory the parent still needs.
            for (int i = 1;; ++i) {
                // Every flushed state is self-consistent: all keys carry the same generation.
                for (int k = 0; k < 20; ++k) {
                    s.setIntegerForKey("k" + std::to_string(k), i);
                }
                // Length and letter both follow from the generation, so the parent can rebuild the
                // expected text: generation 27 gives 27 times 'b'. The changing length also
                // changes the file size from one flush to the next.
                s.setStringForKey("blob", std::string(size_t(i % 4000), char('a' + i % 26)));
                s.setIntegerForKey("generation", i);
                s.flush();
                // The byte goes out only after the first flush has returned, so the parent does
                // not kill a child that has saved nothing yet.
                if (i == 1 && ::write(ready[1], "x", 1) != 1) {
                    ::_exit(1);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // Wait for the first flush, then let it run into the middle of later ones.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(useconds_t(3000 + round * 7000));
        ::kill(child, SIGKILL);
        // Waiting for the child to end makes sure that it is no longer writing when the file is
        // opened below.
        int status = 0;
        ::waitpid(child, &status, 0);
        eng::LogCapture logs;
        KeyValueStore s;
        s.open(path);
        // A half-written file would have been set aside with a log line, so silence here means
        // that it was read as a whole.
        EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
        int gen = s.getIntegerForKey("generation");
        ASSERT_GT(gen, 0);
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(s.getIntegerForKey("k" + std::to_string(k)), gen);
        }
        EXPECT_EQ(s.getStringForKey("blob"), std::string(size_t(gen % 4000), char('a' + gen % 26)));
    }
}

namespace {

// The common bitwise CRC-32 with the reflected polynomial and inverted start and end values. It is
// computed here apart from the store, so a change to the store's checksum makes the hand-built
// files fail.
uint32_t crc32Of(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : bytes) {
        c ^= ch;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
    }
    return c ^ 0xFFFFFFFFu;
}

// A store file with these record lines and a trailer that matches them, as a hand edit that kept
// the checksum right would give.
std::string sealed(const std::vector<std::string>& records) {
    std::string body = "TWEEBLOOM-STORE 1\n";
    for (const std::string& r : records) {
        body += r + "\n";
    }
    char trailer[64];
    // The checksum covers the header and the records with their newlines, but not the trailer
    // itself. Three records give a trailer starting "END 3 ".
    std::snprintf(trailer, sizeof trailer, "END %zu %08x\n", records.size(), crc32Of(body));
    return body + trailer;
}

// Key and value are each preceded by their length in bytes, so spaces or newlines inside them need
// no escaping: type 'i', key "n" and value "12abc" give "i 1 n 5 12abc".
std::string record(char type, const std::string& key, const std::string& value) {
    return std::string(1, type) + " " + std::to_string(key.size()) + " " + key + " " +
           std::to_string(value.size()) + " " + value;
}

} // namespace

TEST(KeyValueStoreTest, RecordsNoSetterCouldWriteAreSetAsideOneLineEach) {
    // Each `why` is a fragment that must appear in the log line for that record, not the whole
    // line.
    const struct {
        const char* name;
        std::string record;
        const char* why;
    } kCases[] = {
        {"an empty key", record('i', "", "5"), "a key of 0 bytes (1 to 255 allowed)"},
        {"a key of 300 bytes", record('i', std::string(300, 'k'), "5"), "a key of 300 bytes"},
        {"a second record of a key", record('i', "GAME_CRYSTAL_NUM", "999"), "a second record of the key"},
        {"an integer past the range", record('i', "big", "99999999999"),
         "is not a whole number within the int range"},
        {"an integer with text after it", record('i', "n", "12abc"), "'12abc' is not a whole number"},
        {"a switch that is neither", record('b', "BGM_ONOFF", "yes"), "'yes' is not true or false"},
        {"a decimal that is none", record('f', "EXP_100101_RPG_EXP_FLY_TIME", "x1"), "'x1' is not a number"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The bad record sits between two good ones, which shows that reading goes on after it.
        // For the repeated key it also shows that the first value, 500, wins over the later 999.
        const std::string bytes =
            sealed({record('i', "GAME_CRYSTAL_NUM", "500"), c.record, record('s', "t", "ok")});
        writeFile(dir.file("store.kv"), bytes);
        eng::LogCapture logs;
        KeyValueStore s;
        s.open(dir.file("store.kv"));
        // The good records stay, the bad one is gone, with one line for it and one for the copy.
        EXPECT_EQ(s.getIntegerForKey("GAME_CRYSTAL_NUM"), 500);
        EXPECT_EQ(s.getStringForKey("t"), "ok");
        EXPECT_EQ(s.all().size(), 2u);
        ASSERT_EQ(logs.lines().size(), 2u);
        EXPECT_NE(logs.lines()[0].find(c.why), std::string::npos) << logs.lines()[0];
        EXPECT_LT(logs.lines()[0].size(), 300u) << "a key is shown cut short";
        EXPECT_NE(logs.lines()[1].find("store.kv.corrupt"), std::string::npos) << logs.lines()[1];
        std::ifstream kept(dir.file("store.kv.corrupt"), std::ios::binary);
        // The copy keeps the whole original file, including the record that was dropped from
        // memory.
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), bytes);
    }
}

// A value that is no number, or lies outside the int range, gives the caller's default. -3e9 is
// below the smallest int, about -2.1e9, so the answer is -7 and not a clamped or wrapped number.
TEST(KeyValueStoreTest, NumbersReadAsOtherTypesStayInRange) {
    KeyValueStore s;
    s.setDoubleForKey("huge", 1e300);
    s.setFloatForKey("negative", -3e9f);
    s.setStringForKey("long", "99999999999999999999");
    s.setStringForKey("words", "abc");
    for (const char* key : {"huge", "negative", "long", "words"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(s.getIntegerForKey(key, -7), -7);
    }
    EXPECT_TRUE(s.getBoolForKey("long", true));
    EXPECT_FALSE(s.getBoolForKey("words", false));
}

// The file size limit makes writes fail the way a full disk does, halfway through the file.
class FullDisk {
public:
    // Going past the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write fails with an error instead. Only the soft limit is lowered, so the
    // destructor may raise it again without special rights. The limit holds for the whole process,
    // so the object should live only as long as the failing writes.
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit is lifted before the signal handler returns, so at no point can a write meet the
    // low limit with the default action in place.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(KeyValueStoreTest, AFullDiskKeepsTheOldFileIsToldOnceAndSavesWhenThereIsRoom) {
    TempDir dir;
    KeyValueStore s;
    s.open(dir.file("store.kv"));
    s.setIntegerForKey("GAME_CRYSTAL_NUM", 500);
    ASSERT_TRUE(s.flush());
    std::vector<std::string> told;
    s.setSaveProblemHandler([&told](const std::string& why) { told.push_back(why); });
    eng::LogCapture logs;
    {
        // 40 bytes cannot hold the 200-byte blob, so each save in this block fails however the
        // rest is laid out.
        FullDisk full(40);
        s.setStringForKey("blob", std::string(200, 'b'));
        // Five saves fail in a row, each with a new value and the last with 604. The counts after
        // the block show that the handler and the log are told of the first failure only.
        for (int i = 0; i < 5; ++i) {
            s.setIntegerForKey("GAME_CRYSTAL_NUM", 600 + i);
            EXPECT_FALSE(s.flush());
        }
        EXPECT_TRUE(s.isSaveFailing());
    }
    ASSERT_EQ(told.size(), 1u);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("cannot save"), std::string::npos);
    // A second store reads the file itself, since s already holds the newer values in memory.
    KeyValueStore onDisk;
    onDisk.open(dir.file("store.kv"));
    EXPECT_EQ(onDisk.getIntegerForKey("GAME_CRYSTAL_NUM"), 500) << "the old file is intact";
    EXPECT_FALSE(onDisk.hasKey("blob"));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"store.kv"}) << "no half-written file is left";

    // With room again, the next flush writes everything held in memory.
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.isSaveFailing());
    EXPECT_NE(logs.lines().back().find("saved again"), std::string::npos);
    // Opening the same path again drops what was loaded before: 500 gives way to 604, the last
    // value set while saving failed.
    onDisk.open(dir.file("store.kv"));
    EXPECT_EQ(onDisk.getIntegerForKey("GAME_CRYSTAL_NUM"), 604);
    EXPECT_EQ(onDisk.getStringForKey("blob"), std::string(200, 'b'));
}
