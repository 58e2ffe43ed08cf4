/*
 * Runs eng::PackageUpdater against a LoopbackServer and checks what lands on disk, which
 * call-backs arrive and on which thread. The server offers a version text and a package made by
 * makeZip(); runUpdate() starts an update and steps the game loop until Recorder has noted one
 * more error or success. Several tests first install a good package and then show that a failing
 * one leaves it in place. The last test needs no server and calls the static package checks on zip
 * files directly.
 */
#include "../EngineTestSupport.h"
#include "LoopbackServer.h"

#include "engine/FileUtils.h"
#include "engine/PackageUpdater.h"

#include <zip.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Code = eng::PackageUpdaterDelegate::ErrorCode;

using loopback::Entry;
using loopback::LoopbackServer;
using loopback::makeZip;

namespace {

// The zip's bytes with every copy of one entry name written as another of the same length (in the
// entry's own header and in the directory): two entries of one name, which the zip library would
// not make.
std::string renamed(std::string zip, const std::string& from, const std::string& to) {
    // The search goes on behind the replaced text, so a new name that contains the old one is not
    // matched again. Equal lengths keep the offsets stored in the zip right.
    for (size_t at = zip.find(from); at != std::string::npos; at = zip.find(from, at + to.size())) {
        zip.replace(at, from.size(), to);
    }
    return zip;
}

// A one-entry zip whose headers declare `size` bytes for the entry, whatever its data holds.
std::string declared(std::string zip, uint32_t size) {
    // Writes the size with its lowest byte first: 100 becomes the bytes 0x64, 0, 0, 0.
    auto put = [&zip, size](size_t at) {
        for (int i = 0; i < 4; ++i) {
            zip[at + size_t(i)] = char((size >> (8 * i)) & 0xFF);
        }
    };
    // The unpacked size lies 22 bytes into an entry's own header and 24 bytes into its directory
    // record. Both are changed so that they agree with each other and only the data contradicts
    // them.
    put(zip.find(std::string("PK\x03\x04", 4)) + 22);
    put(zip.find(std::string("PK\x01\x02", 4)) + 24);
    return zip;
}

// Notes down each call-back for the tests. The lists have no lock, as the calls are expected on
// the loop's thread; onLoop turns false at the first call from another thread and stays so.
class Recorder : public eng::PackageUpdaterDelegate {
public:
    void onError(ErrorCode code) override {
        errors.push_back(code);
        onLoop = onLoop && std::this_thread::get_id() == loop;
    }
    void onProgress(int percent) override {
        progress.push_back(percent);
        onLoop = onLoop && std::this_thread::get_id() == loop;
    }
    void onSuccess() override {
        ++successes;
        onLoop = onLoop && std::this_thread::get_id() == loop;
    }
    std::vector<ErrorCode> errors;
    std::vector<int> progress;
    int successes = 0;
    bool onLoop = true;
    // The fixture is constructed on the thread that later calls step(), so this is the game loop's
    // thread.
    std::thread::id loop = std::this_thread::get_id();
};

class PackageUpdaterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = fs::temp_directory_path() / ("tweebloom-update-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // The folder itself is not created here, so tests can check that a failed update leaves
        // nothing in it. The slash at the end is needed because names are appended directly.
        storage = (root / "change_tmpdir").string() + "/";
        savedPaths = eng::FileUtils::getInstance()->getSearchPaths();
    }
    void TearDown() override {
        // The updater is let go first, before its folder is removed and while the recorder it
        // points to still exists.
        updater = nullptr;
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths);
        fs::remove_all(root);
        EngineTest::TearDown();
    }
    eng::PackageUpdater* makeUpdater(const std::string& base) {
        updater = eng::PackageUpdater::create(base + "/download/pkg.zip", base + "/version", storage);
        updater->setDelegate(&recorder);
        updater->setTransferTimeout(10);
        return updater.get();
    }
    // Runs one update to its end on the game loop, a bounded number of frames.
    void runUpdate() {
        // An update ends with either an error or a success, so the sum of both grows by one at its
        // end.
        size_t before = recorder.errors.size() + size_t(recorder.successes);
        ASSERT_TRUE(updater->update());
        EXPECT_FALSE(updater->update()) << "a second update started while one runs";
        // Call-backs arrive through step(), so sleeping alone would not finish the update. 2000
        // rounds of 5 ms give it at least 10 s.
        for (int i = 0; i < 2000 && recorder.errors.size() + size_t(recorder.successes) == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            step();
        }
        // A fatal check in a helper leaves only the helper; the calling test goes on.
        ASSERT_NE(recorder.errors.size() + size_t(recorder.successes), before) << "the update never ended";
        EXPECT_FALSE(updater->isUpdating());
    }
    std::string installed(const std::string& name) const {
        std::string text;
        eng::FileUtils::readFile(storage + "current/" + name, text);
        return text;
    }

    fs::path root;
    std::string storage;
    std::vector<std::string> savedPaths;
    eng::RefPtr<eng::PackageUpdater> updater;
    Recorder recorder;
};

TEST_F(PackageUpdaterTest, InstallsANewVersionAndThenReportsNoNewVersion) {
    LoopbackServer server;
    server.set("/version", {"7\n"});
    server.set("/download/pkg.zip",
               {makeZip({{"data/Global_Data.xml", "<Global>new</Global>"}, {"data/", ""}})});
    makeUpdater(server.url());
    EXPECT_EQ(updater->getConnectionTimeout(), 3);
    EXPECT_EQ(updater->getMaxUnpackedBytes(), 256ull * 1024 * 1024);

    runUpdate();
    EXPECT_EQ(recorder.successes, 1);
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_TRUE(recorder.onLoop) << "a call-back came from the transfer thread";
    ASSERT_FALSE(recorder.progress.empty());
    EXPECT_EQ(recorder.progress.back(), 100);
    EXPECT_EQ(installed("data/Global_Data.xml"), "<Global>new</Global>");
    // The server sent "7" with a line break, which must not become part of the version.
    EXPECT_EQ(updater->getVersion(), "7");
    ASSERT_FALSE(eng::FileUtils::getInstance()->getSearchPaths().empty());
    // The first search path wins, so installed files take the place of those with the same name
    // further back.
    EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths().front(), storage + "current/");
    EXPECT_FALSE(fs::exists(storage + "download.part"));

    // The server still offers version 7, which is now installed.
    runUpdate();
    EXPECT_EQ(recorder.errors, std::vector<Code>{Code::NoNewVersion});
    EXPECT_EQ(recorder.successes, 1);
}

TEST_F(PackageUpdaterTest, RefusedOrBrokenPackagesChangeNothing) {
    LoopbackServer server;
    server.set("/version", {"1"});
    server.set("/download/pkg.zip", {makeZip({{"data/a.xml", "old"}})});
    makeUpdater(server.url());
    // Puts version 1 with the text "old" in place, which each refused package below must leave
    // untouched.
    runUpdate();
    ASSERT_EQ(recorder.successes, 1);

    struct Case {
        const char* what;
        LoopbackServer::Reply package;
        Code code;
    } cases[] = {
        {"climbs out", {makeZip({{"data/a.xml", "new"}, {"../escaped.txt", "x"}})}, Code::Uncompress},
        {"climbs out deeper", {makeZip({{"data/../../escaped.txt", "x"}})}, Code::Uncompress},
        {"absolute", {makeZip({{"/tmp/escaped.txt", "x"}})}, Code::Uncompress},
        {"link", {makeZip({{"data/a.xml", "/etc/passwd", true}})}, Code::Uncompress},
        {"not a zip", {std::string(4000, 'z')}, Code::Uncompress},
        {"cut short", {makeZip({{"data/a.xml", std::string(5000, 'n'), false, true}}), true}, Code::Network},
        {"two entries of one name",
         {renamed(makeZip({{"data/a.xml", "new"}, {"data/b.xml", "other"}}), "data/b.xml", "data/a.xml")},
         Code::Uncompress},
        {"a file where a folder is needed",
         {makeZip({{"data", "a file"}, {"data/a.xml", "new"}})},
         Code::Uncompress},
        {"more data than declared",
         {declared(makeZip({{"data/a.xml", std::string(5000, 'n')}}), 100)},
         Code::Uncompress},
    };
    // Version 1 is installed, so each row offers a higher one. Otherwise the update would end with
    // NoNewVersion before the package was looked at.
    int version = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.set("/version", {std::to_string(version++)});
        server.set("/download/pkg.zip", c.package);
        recorder.errors.clear();
        runUpdate();
        EXPECT_EQ(recorder.errors, std::vector<Code>{c.code});
        EXPECT_EQ(installed("data/a.xml"), "old");
        EXPECT_EQ(updater->getVersion(), "1");
        // One step up from a folder in the storage is the storage itself, and two steps up is
        // root, so both are searched for the escaped file.
        EXPECT_FALSE(fs::exists(root / "escaped.txt"));
        EXPECT_FALSE(fs::exists(storage + "escaped.txt"));
        // A refused package must not leave its half-unpacked folder behind either.
        EXPECT_FALSE(fs::exists(storage + "incoming"));
    }
    EXPECT_EQ(recorder.successes, 1);
}

TEST_F(PackageUpdaterTest, UnreachableServerIsANetworkError) {
    // A port that was just free: nothing listens there.
    int port = 0;
    {
        LoopbackServer probe;
        port = std::stoi(probe.url().substr(probe.url().rfind(':') + 1));
    }
    makeUpdater("http://127.0.0.1:" + std::to_string(port));
    runUpdate();
    EXPECT_EQ(recorder.errors, std::vector<Code>{Code::Network});
    EXPECT_FALSE(fs::exists(storage + "current"));

    // Only web addresses are fetched.
    recorder.errors.clear();
    // Created directly, since makeUpdater() would append its own paths to the address.
    updater = eng::PackageUpdater::create("file:///etc/hostname", "file:///etc/hostname", storage);
    updater->setDelegate(&recorder);
    runUpdate();
    EXPECT_EQ(recorder.errors, std::vector<Code>{Code::Network});
}

TEST_F(PackageUpdaterTest, HttpErrorsRedirectsAndSlowServersEndAsNetworkErrors) {
    LoopbackServer server;
    const std::string package = makeZip({{"data/a.xml", "new"}});
    server.set("/version", {"1"});
    server.set("/download/pkg.zip", {makeZip({{"data/a.xml", "old"}})});
    makeUpdater(server.url());
    runUpdate();
    ASSERT_EQ(recorder.successes, 1);
    // A fresh updater shows the default limits, because the shared one already has a changed
    // time-out.
    eng::RefPtr<eng::PackageUpdater> fresh = eng::PackageUpdater::create("", "", storage);
    EXPECT_EQ(fresh->getTransferTimeout(), 300);
    EXPECT_EQ(fresh->getLowSpeedBytesPerSecond(), 1024);
    EXPECT_EQ(fresh->getLowSpeedSeconds(), 20);

    using Reply = LoopbackServer::Reply;
    // Replies, limits and the expected outcome of one update. The steady stream would need 100000
    // times 5 ms, or 500 s, at no more than 200 bytes a second: above its limit of 10, so only the
    // time-out of 2 can stop it.
    const struct {
        const char* what;
        Reply version;
        Reply package;
        long lowSpeedBytes;
        long timeout;
        bool installs;
    } kCases[] = {
        {"no version there", {"", false, 404}, {package}, 100, 30, false},
        {"a server error for the package", {"2"}, {"", false, 500}, 100, 30, false},
        {"redirects without end", {"4"}, {"", false, 302, "/download/pkg.zip"}, 100, 30, false},
        {"a redirect out of the web", {"5"}, {"", false, 302, "file:///etc/hostname"}, 100, 30, false},
        {"a version text past its size", {std::string(5000, '6')}, {package}, 100, 30, false},
        // One byte every 0.4 s: below 100 bytes a second for a whole second, long before the
        // time-out. (A limit of 1 byte a second would let it go on for hours.)
        {"a trickling server", {"777777777777", false, 200, "", 400}, {package}, 100, 30, false},
        // Fast enough for the low-speed limit, but the package would take minutes.
        {"a steady stream past the time-out",
         {"8"},
         {std::string(100000, 'z'), false, 200, "", 5},
         10,
         2,
         false},
        {"a redirect to the package", {"3"}, {"", false, 302, "/elsewhere.zip"}, 100, 30, true},
    };
    // The one row that installs comes last, because it changes both the installed version and the
    // file that the other rows compare with.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        server.set("/version", c.version);
        server.set("/download/pkg.zip", c.package);
        server.set("/elsewhere.zip", {package});
        // The second argument is kept at 1 so that a slow server is given up after a second and
        // not after the default 20.
        updater->setLowSpeedLimit(c.lowSpeedBytes, 1);
        updater->setTransferTimeout(c.timeout);
        recorder.errors.clear();
        int before = recorder.successes;
        // Read before the update, so a failed one can be compared with what was really there.
        const std::string was = installed("data/a.xml");
        runUpdate();
        if (c.installs) {
            EXPECT_EQ(recorder.successes, before + 1);
            EXPECT_EQ(installed("data/a.xml"), "new");
            continue;
        }
        EXPECT_EQ(recorder.errors, std::vector<Code>{Code::Network});
        EXPECT_EQ(installed("data/a.xml"), was);
        EXPECT_FALSE(fs::exists(storage + "download.part"));
    }
}

TEST_F(PackageUpdaterTest, CancelDoesNotWaitForTheServer) {
    LoopbackServer server;
    // The server takes its time over the version text: far longer than a frame.
    server.set("/version", {"1", false, 200, "", 0, 8000});
    makeUpdater(server.url());
    ASSERT_TRUE(updater->update());
    // Waits up to about 2 s until the server has accepted the connection, so the cancel meets a
    // transfer that is under way and not one still to begin.
    for (int i = 0; i < 400 && server.requests() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        step();
    }
    ASSERT_EQ(server.requests(), 1) << "the version was never asked for";
    auto start = std::chrono::steady_clock::now();
    updater->cancel();
    // The reply is held for 8 s, so a cancel that waited for it would go far past the 500 ms
    // allowed.
    auto held = std::chrono::steady_clock::now() - start;
    EXPECT_LT(held, std::chrono::milliseconds(500)) << "cancel waited for the transfer";
    EXPECT_FALSE(updater->isUpdating());
    // A call-back that was already on its way would show up in these frames.
    step(10);
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_EQ(recorder.successes, 0);
    EXPECT_FALSE(fs::exists(storage + "current"));
}

TEST_F(PackageUpdaterTest, PackageChecksRefuseBeforeWriting) {
    std::string zipPath = (root / "p.zip").string();
    // Writes the entries to zipPath and returns the reason for a refusal; an empty text means
    // accepted. The file stays, and the unpacking below uses the one from the last call.
    auto check = [&](const std::vector<Entry>& entries, uint64_t limit) {
        std::string bytes = makeZip(entries);
        FILE* f = std::fopen(zipPath.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return eng::PackageUpdater::checkPackage(zipPath, limit);
    };
    const uint64_t big = 1 << 20;
    // Limits are chosen so that a row fails for its own reason. 200 KB of zeros is far below 16
    // MB, so only the compression ratio can refuse it; two entries of 600 bytes fit 1000 singly
    // but not as a sum of 1200.
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        uint64_t limit;
        bool accepted;
    } cases[] = {
        {"plain files and folders", {{"data/", ""}, {"data/x.xml", "<x/>"}, {"./y.txt", "y"}}, big, true},
        {"parent folder", {{"a/../../b", "b"}}, big, false},
        {"absolute", {{"/b", "b"}}, big, false},
        {"backslash", {{"..\\b", "b"}}, big, false},
        {"link", {{"l", "target", true}}, big, false},
        // 200 KB of one byte compresses far more than 200 times.
        {"expands too much", {{"zeros", std::string(200 * 1024, '\0')}}, 16 * big, false},
        {"past the size limit",
         {{"a", std::string(600, 'a'), false, true}, {"b", std::string(600, 'b'), false, true}},
         1000,
         false},
        {"within the size limit", {{"a", std::string(600, 'a'), false, true}}, 1000, true},
        {"one name written two ways", {{"data/x.xml", "1"}, {"data/./x.xml", "2"}}, big, false},
        {"a file and a folder of one name", {{"data", "1"}, {"data/x.xml", "2"}}, big, false},
        {"a folder entry and a file in it", {{"data/", ""}, {"data/x.xml", "2"}}, big, true},
    };
    for (const Case& c : cases) {
        std::string why = check(c.entries, c.limit);
        EXPECT_EQ(why.empty(), c.accepted) << c.what << ": " << why;
    }
    // A refused package writes nothing at all.
    check({{"ok.txt", "fine"}, {"../x", "x"}}, big);
    // Nothing has created this folder yet. "ok.txt" comes before the bad entry, so unpacking that
    // wrote as it went would leave it here.
    std::string target = (root / "out").string();
    EXPECT_FALSE(eng::PackageUpdater::unpackPackage(zipPath, target, big).empty());
    EXPECT_FALSE(fs::exists(target));

    // Steps of "." inside a name are harmless and accepted.
    for (const char* name : {"a", "a/b.txt", "./a", "a/./b"}) {
        EXPECT_TRUE(eng::PackageUpdater::isSafeEntryName(name)) << name;
    }
    // "a/.." is refused although it would stay inside the folder, and so are names that come down
    // to the folder itself, such as "." and "./".
    for (const char* name : {"", "/", "..", "a/..", "../a", "/etc/x", ".", "./"}) {
        EXPECT_FALSE(eng::PackageUpdater::isSafeEntryName(name)) << name;
    }
}

} // namespace
