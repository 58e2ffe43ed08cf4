#pragma once

#include "engine/Ref.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

// What an update reports back. Every call reaches the delegate on the game loop, from the
// scheduler, never from the transfer thread.
class PackageUpdaterDelegate {
public:
    enum class ErrorCode {
        CreateFile,   // the storage directory or a file in it could not be written
        Network,      // the version text or the package could not be fetched
        NoNewVersion, // the server's version is the one installed
        Uncompress,   // the package is corrupt or unsafe; nothing of it was installed
    };
    virtual ~PackageUpdaterDelegate() = default;
    virtual void onError(ErrorCode code) = 0;
    virtual void onProgress(int percent) = 0;
    virtual void onSuccess() = 0;
};

// Keeps a directory of downloaded resources up to date from a server: fetches a short version
// text, and when it differs from the one installed last time downloads a zip package, unpacks it
// and makes it the first place the file utilities look.
//
// The storage directory holds "current/" (the installed package), "version" (its version text) and
// short-lived work files. A package is unpacked into a new directory and takes the place of
// "current/" only once complete, so a half-downloaded, corrupt or refused package changes nothing.
// Refused before anything is written: an entry whose name is absolute, climbs out with "..", or is
// a link; two entries of one name, or a file where another entry needs a folder; entries that add
// up past the size limit; an entry that expands more than 200 times. An entry whose data holds more
// than it declares is refused while it is unpacked.
//
// Only http and https addresses are fetched. A whole update (the version and the package) must
// end within the transfer time-out, and a transfer slower than the low-speed limit for its time
// is given up: a server that trickles cannot keep it going. A cancel takes effect at once, even in
// the middle of a transfer, so the game loop that asks for it is not held.
class PackageUpdater : public Ref {
public:
    static constexpr long kDefaultConnectTimeoutSeconds = 3;
    static constexpr long kDefaultTransferTimeoutSeconds = 300;
    static constexpr long kDefaultLowSpeedBytesPerSecond = 1024;
    static constexpr long kDefaultLowSpeedSeconds = 20;
    static constexpr uint64_t kDefaultMaxUnpackedBytes = 256ull * 1024 * 1024;
    static constexpr uint64_t kMaxExpansionRatio = 200;
    static constexpr size_t kMaxVersionBytes = 1024;

    static PackageUpdater* create(const std::string& packageUrl, const std::string& versionUrl,
                                  const std::string& storagePath);
    bool init(const std::string& packageUrl, const std::string& versionUrl, const std::string& storagePath);
    ~PackageUpdater() override;

    void setDelegate(PackageUpdaterDelegate* delegate) { delegate_ = delegate; }
    void setConnectionTimeout(long seconds) { connectTimeout_ = seconds; }
    long getConnectionTimeout() const { return connectTimeout_; }
    void setMaxUnpackedBytes(uint64_t bytes) { maxUnpacked_ = bytes; }
    uint64_t getMaxUnpackedBytes() const { return maxUnpacked_; }
    // Whole seconds a whole update may take before it is abandoned (0: no limit).
    void setTransferTimeout(long seconds) { transferTimeout_ = seconds; }
    long getTransferTimeout() const { return transferTimeout_; }
    // A transfer below `bytesPerSecond` for `seconds` in a row is abandoned (0 bytes: no limit).
    void setLowSpeedLimit(long bytesPerSecond, long seconds) {
        lowSpeedBytes_ = bytesPerSecond;
        lowSpeedSeconds_ = seconds;
    }
    long getLowSpeedBytesPerSecond() const { return lowSpeedBytes_; }
    long getLowSpeedSeconds() const { return lowSpeedSeconds_; }

    const std::string& getPackageUrl() const { return packageUrl_; }
    const std::string& getVersionUrl() const { return versionUrl_; }
    // Ends with '/'.
    const std::string& getStoragePath() const { return storage_; }
    // Where the installed package lives (storage + "current/").
    std::string getInstalledPath() const { return storage_ + "current/"; }
    // The version text installed last time, "" when none.
    std::string getVersion() const;
    // Forgets the installed version, so the next update downloads again.
    void deleteVersion();

    // Starts an update; false (and nothing started) while one is still running.
    bool update();
    bool isUpdating() const { return running_; }
    // Stops a running update at once; its results are dropped.
    void cancel();

    // Checks a package file without writing anything: "" when it may be installed, else why not.
    static std::string checkPackage(const std::string& zipPath, uint64_t maxUnpackedBytes);
    // Unpacks a checked package into `directory` (created); "" on success, else why not. Stops
    // between blocks when `cancel` turns true.
    static std::string unpackPackage(const std::string& zipPath, const std::string& directory,
                                     uint64_t maxUnpackedBytes, const std::atomic<bool>* cancel = nullptr);
    // True for an entry name that stays inside the directory it is unpacked into.
    static bool isSafeEntryName(const std::string& name);

private:
    struct Event {
        enum class Kind { Progress, Success, Error } kind;
        int percent = 0;
        PackageUpdaterDelegate::ErrorCode code = PackageUpdaterDelegate::ErrorCode::Network;
        std::string message; // logged on the game loop
    };

    void work();
    void post(Event event);
    void deliver(float dt);
    bool fetch(const std::string& url, std::string* body, const std::string& file, size_t maxBytes);
    // Milliseconds left of the update's time-out (at least 1), or 0 when there is no limit.
    long remainingMs() const;
    bool install(const std::string& zipPath, std::string& error);

    std::string packageUrl_;
    std::string versionUrl_;
    std::string storage_;
    PackageUpdaterDelegate* delegate_ = nullptr; // not owned
    long connectTimeout_ = kDefaultConnectTimeoutSeconds;
    long transferTimeout_ = kDefaultTransferTimeoutSeconds;
    long lowSpeedBytes_ = kDefaultLowSpeedBytesPerSecond;
    long lowSpeedSeconds_ = kDefaultLowSpeedSeconds;
    std::chrono::steady_clock::time_point deadline_; // transfer thread only
    uint64_t maxUnpacked_ = kDefaultMaxUnpackedBytes;

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::mutex wakeMutex_;
    void* wake_ = nullptr; // the transfer's curl multi handle, guarded by wakeMutex_
    bool running_ = false;
    std::mutex mutex_;
    std::vector<Event> events_; // guarded by mutex_
    int lastPercent_ = -1;      // transfer thread only
};

} // namespace eng
