#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <limits>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using eng::KeyValueStore;

namespace {

class TempDir {
public:
    TempDir() {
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

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

} // namespace

TEST(KeyValueStoreTest, EveryValueRoundTripsExactly) {
    TempDir dir;
    const std::vector<float> floats = {0.0f, -0.0f, 12.7f, 1.0f / 3.0f, std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(), -1e-30f, 16777217.0f,
                                       std::numeric_limits<float>::infinity()};
    const std::vector<std::string> texts = {"", "plain", "two\nlines", "quote \" and 'single'", "tab\tand\\backslash",
                                            "\xe3\x82\xaf\xe3\x83\xaa\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xab",
                                            std::string("nul\0inside", 10), "END 3 deadbeef\n"};
    {
        KeyValueStore s;
        s.open(dir.file("store.kv"));
        for (size_t i = 0; i < floats.size(); ++i) {
            s.setFloatForKey("f" + std::to_string(i), floats[i]);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            s.setStringForKey("s" + std::to_string(i), texts[i]);
        }
        s.setIntegerForKey("GAME_CRYSTAL_NUM", -2147483647 - 1);
        s.setBoolForKey("sound_off", true);
        s.setDoubleForKey("d", 0.1);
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
    EXPECT_TRUE(logs.lines().empty());
}

TEST(KeyValueStoreTest, CorruptStoresReadAsEmptyAndAreKeptAside) {
    KeyValueStore good;
    good.setIntegerForKey("GAME_CRYSTAL_NUM", 500);
    good.setStringForKey("name", "bird");
    std::string valid = KeyValueStore::serialize(good.all());
    std::string flipped = valid;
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
    for (int round = 0; round < 5; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            KeyValueStore s;
            s.open(path);
            for (int i = 1;; ++i) {
                // Every flushed state is self-consistent: all keys carry the same generation.
                for (int k = 0; k < 20; ++k) {
                    s.setIntegerForKey("k" + std::to_string(k), i);
                }
                s.setStringForKey("blob", std::string(size_t(i % 4000), char('a' + i % 26)));
                s.setIntegerForKey("generation", i);
                s.flush();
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
        int status = 0;
        ::waitpid(child, &status, 0);
        eng::LogCapture logs;
        KeyValueStore s;
        s.open(path);
        EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
        int gen = s.getIntegerForKey("generation");
        ASSERT_GT(gen, 0);
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(s.getIntegerForKey("k" + std::to_string(k)), gen);
        }
        EXPECT_EQ(s.getStringForKey("blob"), std::string(size_t(gen % 4000), char('a' + gen % 26)));
    }
}
