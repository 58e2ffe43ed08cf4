/*
 * Fetches a version text and, unless it matches the installed one, a zip package, which is
 * checked, unpacked beside the current package and switched in by renaming. update() starts a
 * worker thread that runs work(). The worker does not call the delegate; it queues events under
 * mutex_, and deliver(), run by the scheduler, hands them on. cancel() stops and joins the worker
 * and drops what is still queued. The version is stored last, so an update broken off earlier is
 * not taken for a finished one.
 */
#include "engine/PackageUpdater.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <curl/curl.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDeliverKey = "package_updater_deliver";
constexpr const char* kDownloadFile = "download.part";
constexpr const char* kIncomingDir = "incoming/";
constexpr const char* kPreviousDir = "previous/";
constexpr const char* kVersionFile = "version";

std::string trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return "";
    }
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool isDirectory(const std::string& path) {
    // Errors land in ec instead of being thrown, so a path that is missing or cannot be examined
    // counts as no directory.
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

void removeTree(const std::string& path) {
    // Failures are dropped: a missing tree is normal, and what could not be removed shows up in
    // the step that follows.
    std::error_code ec;
    fs::remove_all(path, ec);
}

bool writeWhole(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write() may take less than it was offered: of 10 bytes it may take 6, and the loop then
        // offers the other 4. An interrupted call is simply repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Writes a small file through a temporary name, so a reader sees the old text or the new one.
bool replaceFile(const std::string& path, const std::string& text) {
    std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    // Any leftover was unlinked above, so O_EXCL either makes a new file or fails; it does not
    // write into an existing one.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // Flushed before the rename, so that after a crash the final name does not stand for text that
    // never reached the disk.
    bool ok = writeWhole(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    // close() comes first in the expression so that the descriptor is released even when writing
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// What curl's callbacks share with fetch() during one transfer. Data goes to body when that is set
// and to fd otherwise. The cancel pointer must be set, as onTransferInfo reads it without a check.
struct Transfer {
    std::string* body = nullptr;
    int fd = -1;
    size_t received = 0;
    size_t maxBytes = 0;
    bool tooBig = false;
    bool writeFailed = false;
    std::atomic<bool>* cancel = nullptr;
    std::function<void(int)> progress;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // Checked before anything is stored, so the limit also holds when the server announces no
    // length. With a limit of 100 and 90 received, a block of 20 is refused whole. Returning fewer
    // bytes than offered makes curl end the transfer.
    if (t->received + bytes > t->maxBytes) {
        t->tooBig = true;
        return 0;
    }
    t->received += bytes;
    if (t->body) {
        t->body->append(data, bytes);
    } else if (!writeWhole(t->fd, data, bytes)) {
        t->writeFailed = true;
        return 0;
    }
    return bytes;
}

int onTransferInfo(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A result other than 0 makes curl abort the transfer.
    if (t->cancel->load()) {
        return 1;
    }
    // The total is 0 while the length is unknown, so this also prevents a division by zero. 50 of
    // 200 bytes report 25.
    if (t->progress && total > 0) {
        t->progress(int(now * 100 / total));
    }
    return 0;
}

void initCurlOnce() {
    // A static local is initialised once, even with several updaters. update() gets here before
    // starting its worker, and a failure is not tried again.
    static bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

std::string zipError(zip_t* archive) {
    const char* text = zip_strerror(archive);
    return text ? text : "unknown error";
}

// Opens a package for reading; null with `error` set when it is not a readable zip file.
zip_t* openPackage(const std::string& path, std::string& error) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t detail;
        zip_error_init_with_code(&detail, code);
        error = std::string("not a readable zip package: ") + zip_error_strerror(&detail);
        zip_error_fini(&detail);
    }
    return archive;
}

// An entry's name as the path it is written to: no "." parts, no empty ones.
std::string normalisedName(const std::string& name) {
    std::string out;
    size_t start = 0;
    // The end position is included, so a closing slash yields one last empty part, which is
    // dropped: "a//./b/" becomes "a/b". Parts named ".." are kept, so isSafeEntryName must have
    // refused them beforehand.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) {
            slash = name.size();
        }
        std::string part = name.substr(start, slash - start);
        if (!part.empty() && part != ".") {
            out += (out.empty() ? "" : "/") + part;
        }
        start = slash + 1;
    }
    return out;
}

// Every entry checked against the rules; "" when the package may be unpacked.
std::string checkEntries(zip_t* archive, uint64_t maxUnpackedBytes) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) {
        return "cannot list the package: " + zipError(archive);
    }
    std::set<std::string> names;
    std::set<std::string> files;   // normalised names of file entries
    std::set<std::string> folders; // normalised folders that entries are written in or name
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0) {
            return "cannot read entry " + std::to_string(i) + ": " + zipError(archive);
        }
        const zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
        // libzip marks which fields it could fill in. Without a name or sizes the limits below
        // could not be applied.
        if ((st.valid & needed) != needed || !st.name) {
            return "entry " + std::to_string(i) + " has no name or size";
        }
        std::string name = st.name;
        // Comes first because it also refuses an empty name, on which name.back() below would be
        // undefined.
        if (!PackageUpdater::isSafeEntryName(name)) {
            return "entry \"" + name + "\" would be written outside the storage directory";
        }
        std::string path = normalisedName(name);
        bool folder = name.back() == '/';
        // Compared after normalising, so "a/b" and "a//b" count as the same entry. The slash keeps
        // file "a" apart from folder "a/"; that clash is found after the loop.
        if (!names.insert(path + (folder ? "/" : "")).second) {
            return "entry \"" + name + "\" appears twice";
        }
        // Collects the folders above the entry: "a/b/c.txt" adds "a" and "a/b".
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            folders.insert(path.substr(0, slash));
        }
        (folder ? folders : files).insert(path);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX) {
            // On Unix the file mode sits in the upper 16 bits. A type of 0 means that none was
            // recorded, and such an entry is accepted.
            unsigned type = (attributes >> 16) & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR) {
                return "entry \"" + name + "\" is a link or a special file";
            }
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            return "entry \"" + name + "\" is encrypted";
        }
        // Written as a subtraction because total + size could overflow, while total never exceeds
        // the limit. With a limit of 100 and 70 used, an entry of 40 is refused as more than 30.
        if (st.size > maxUnpackedBytes - total) {
            return "the package unpacks to more than " + std::to_string(maxUnpackedBytes) + " bytes";
        }
        total += st.size;
        // A compressed size too large to multiply cannot expand 200 times within the limit.
        if (st.size > 0 && st.comp_size < UINT64_MAX / PackageUpdater::kMaxExpansionRatio &&
            st.size > uint64_t(st.comp_size) * PackageUpdater::kMaxExpansionRatio) {
            return "entry \"" + name + "\" expands more than " +
                   std::to_string(PackageUpdater::kMaxExpansionRatio) + " times";
        }
    }
    // Entries may come in any order, so a file "a" can be set against "a/b" only when all names
    // are known.
    for (const std::string& file : files) {
        if (folders.count(file)) {
            return "entry \"" + file + "\" is a file where other entries need a folder";
        }
    }
    return "";
}

// Expects an archive that passed checkEntries, since names are used here without another look, and
// a directory ending in a slash. On an error the files written so far stay, and the caller clears
// them away.
std::string unpackEntries(zip_t* archive, const std::string& directory, uint64_t maxUnpackedBytes,
                          const std::atomic<bool>* cancel) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    uint64_t total = 0;
    std::vector<char> buffer(64 * 1024);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0) {
            return "cannot read entry " + std::to_string(i);
        }
        std::string name = st.name;
        std::string target = directory + name;
        std::error_code ec;
        if (name.back() == '/') {
            fs::create_directories(target, ec);
            if (ec) {
                return "cannot create " + target;
            }
            continue;
        }
        // A zip need not list its folders, so the parent is made for each file.
        fs::path parent = fs::path(target).parent_path();
        fs::create_directories(parent, ec);
        if (ec) {
            return "cannot create " + parent.string();
        }
        // O_EXCL makes a file that already exists an error, so the target directory should start
        // out empty.
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            return "cannot write " + target;
        }
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file) {
            ::close(fd);
            return "cannot open entry \"" + name + "\": " + zipError(archive);
        }
        std::string error;
        uint64_t written = 0;
        for (;;) {
            // Asked before each block of at most 64 KiB, so a cancel does not wait for a large
            // entry to finish.
            if (cancel && cancel->load()) {
                error = "cancelled";
                break;
            }
            zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
            if (n < 0) {
                error = "entry \"" + name + "\" is corrupt: " + std::string(zip_file_strerror(file));
                break;
            }
            if (n == 0) {
                break;
            }
            written += uint64_t(n);
            total += uint64_t(n);
            // The sizes were checked from the directory; the data itself must keep to them too.
            if (written > st.size || total > maxUnpackedBytes) {
                error = "entry \"" + name + "\" holds more than it declares";
                break;
            }
            if (!writeWhole(fd, buffer.data(), size_t(n))) {
                error = "cannot write " + target;
                break;
            }
        }
        // Both closes run even after an error, so no handle is left open; the first message is the
        // one kept.
        if (zip_fclose(file) != 0 && error.empty()) {
            error = "entry \"" + name + "\" is corrupt";
        }
        if (::close(fd) != 0 && error.empty()) {
            error = "cannot write " + target;
        }
        if (!error.empty()) {
            return error;
        }
    }
    return "";
}

} // namespace

PackageUpdater* PackageUpdater::create(const std::string& packageUrl, const std::string& versionUrl,
                                       const std::string& storagePath) {
    return createRef<PackageUpdater>(packageUrl, versionUrl, storagePath);
}

bool PackageUpdater::init(const std::string& packageUrl, const std::string& versionUrl,
                          const std::string& storagePath) {
    packageUrl_ = packageUrl;
    versionUrl_ = versionUrl;
    storage_ = storagePath;
    if (storage_.empty()) {
        storage_ = "./";
    }
    // Other paths are made by appending to storage_, so it must end in a slash.
    if (storage_.back() != '/') {
        storage_ += '/';
    }
    return true;
}

PackageUpdater::~PackageUpdater() {
    // The worker and the scheduled callback both use this object through a plain pointer, and a
    // std::thread destroyed while joinable ends the program.
    cancel();
}

std::string PackageUpdater::getVersion() const {
    std::string text;
    // A version text counts only while the package directory exists. If the directory is gone the
    // answer is "", and the next update downloads again.
    if (!isDirectory(getInstalledPath()) || !FileUtils::readFile(storage_ + kVersionFile, text)) {
        return "";
    }
    return trimmed(text);
}

// The installed package stays; without the text no version matches, so the next update fetches the
// package again.
void PackageUpdater::deleteVersion() {
    ::unlink((storage_ + kVersionFile).c_str());
}

bool PackageUpdater::isSafeEntryName(const std::string& name) {
    // Only relative names with forward slashes pass. "a/b.png" and "./a" are accepted; "/a",
    // "../a" and "a/../b" are not. A name such as "a..b" is fine, because ".." is refused only as
    // a whole part.
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    bool anyPart = false;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) {
            slash = name.size();
        }
        std::string part = name.substr(start, slash - start);
        if (part == "..") {
            return false;
        }
        if (!part.empty() && part != ".") {
            anyPart = true;
        }
        start = slash + 1;
    }
    // Names like "." or "./" have no real part and would stand for the directory itself.
    return anyPart;
}

std::string PackageUpdater::checkPackage(const std::string& zipPath, uint64_t maxUnpackedBytes) {
    std::string error;
    zip_t* archive = openPackage(zipPath, error);
    if (!archive) {
        return error;
    }
    error = checkEntries(archive, maxUnpackedBytes);
    // Closes the archive without writing anything back to it.
    zip_discard(archive);
    return error;
}

std::string PackageUpdater::unpackPackage(const std::string& zipPath, const std::string& directory,
                                          uint64_t maxUnpackedBytes, const std::atomic<bool>* cancel) {
    std::string error;
    zip_t* archive = openPackage(zipPath, error);
    if (!archive) {
        return error;
    }
    // Checked again on the archive that is about to be unpacked, so the result does not depend on
    // an earlier checkPackage call.
    error = checkEntries(archive, maxUnpackedBytes);
    if (error.empty()) {
        std::string dir = directory;
        if (dir.empty() || dir.back() != '/') {
            dir += '/';
        }
        std::error_code ec;
        fs::create_directories(dir, ec);
        error = ec ? "cannot create " + dir : unpackEntries(archive, dir, maxUnpackedBytes, cancel);
    }
    zip_discard(archive);
    return error;
}

bool PackageUpdater::update() {
    // running_ stays set until the final event is delivered or cancel() returns, so there is one
    // update at a time.
    if (running_) {
        return false;
    }
    // Assigning a new thread to worker_ while the old one is still joinable would end the program.
    if (worker_.joinable()) {
        worker_.join();
    }
    initCurlOnce();
    running_ = true;
    // These are reset before the thread starts, since the worker reads them. Starting from -1 lets
    // a first report of 0 percent through.
    cancel_ = false;
    lastPercent_ = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.clear();
    }
    Director::getInstance()->getScheduler()->schedule([this](float dt) { deliver(dt); }, this, kDeliverKey, 0,
                                                      Scheduler::kRepeatForever, 0, false);
    worker_ = std::thread([this] { work(); });
    return true;
}

void PackageUpdater::cancel() {
    // Set before the wake-up, so that the loop in fetch() finds it as soon as it wakes.
    cancel_ = true;
    {
        // A transfer waiting on the network is woken at once instead of at its next poll.
        std::lock_guard<std::mutex> lock(wakeMutex_);
        // wake_ is set only while a transfer loop runs. The lock keeps fetch() from destroying the
        // handle between this test and the call.
        if (wake_) {
            curl_multi_wakeup(static_cast<CURLM*>(wake_));
        }
    }
    // Joined before the queue is cleared, or the worker could still add an event afterwards.
    if (worker_.joinable()) {
        worker_.join();
    }
    Director::getInstance()->getScheduler()->unschedule(kDeliverKey, this);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.clear();
    }
    running_ = false;
}

void PackageUpdater::post(Event event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
}

void PackageUpdater::deliver(float) {
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The queue is emptied under the lock and handled outside it. The worker is not held up by
        // a delegate, and a delegate may call update() or cancel(), which take the same lock.
        events.swap(events_);
    }
    // Keep this object alive while a delegate reacts (it may drop its reference).
    RefPtr<PackageUpdater> self(this);
    for (const Event& event : events) {
        switch (event.kind) {
        case Event::Kind::Progress:
            if (delegate_) {
                delegate_->onProgress(event.percent);
            }
            break;
        case Event::Kind::Success:
        case Event::Kind::Error: {
            // The worker posts this event as its last act, so the join is short.
            if (worker_.joinable()) {
                worker_.join();
            }
            Director::getInstance()->getScheduler()->unschedule(kDeliverKey, this);
            // Cleared before the delegate is told, so that it can start another update from its
            // callback.
            running_ = false;
            // NoNewVersion arrives as an error, but the package already installed is then the
            // right one to use.
            bool installed = event.kind == Event::Kind::Success ||
                             event.code == PackageUpdaterDelegate::ErrorCode::NoNewVersion;
            // Added before the delegate runs, so that it can load files from the package at once.
            if (installed && isDirectory(getInstalledPath())) {
                FileUtils::getInstance()->addSearchPath(getInstalledPath(), true);
            }
            if (!event.message.empty()) {
                log("PackageUpdater: %s", event.message.c_str());
            }
            if (delegate_) {
                if (event.kind == Event::Kind::Success) {
                    delegate_->onSuccess();
                } else {
                    delegate_->onError(event.code);
                }
            }
            // Nothing follows a final event in the same update.
            return;
        }
        }
    }
}

long PackageUpdater::remainingMs() const {
    if (transferTimeout_ <= 0) {
        return 0;
    }
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    // To curl 0 means no limit, so a deadline already passed must give 1 instead. With a 60 s
    // limit and 5 s spent on the version, about 55000 is left for the package.
    return std::max<long>(1, long(left.count()));
}

// Downloads into body when one is given and into file otherwise. True means the whole answer
// arrived and was stored; after a failure the file is removed, though body may hold a part.
bool PackageUpdater::fetch(const std::string& url, std::string* body, const std::string& file,
                           size_t maxBytes) {
    Transfer transfer;
    transfer.body = body;
    transfer.maxBytes = maxBytes;
    transfer.cancel = &cancel_;
    if (!body) {
        ::unlink(file.c_str());
        transfer.fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (transfer.fd < 0) {
            return false;
        }
        transfer.progress = [this](int percent) {
            // curl reports far more often than the percentage changes, so only a new number is
            // queued.
            if (percent != lastPercent_) {
                lastPercent_ = percent;
                post(Event{Event::Kind::Progress, percent, {}, {}});
            }
        };
    }
    CURL* curl = curl_easy_init();
    // The multi interface is used for a single transfer because its wait can be woken from another
    // thread, as cancel() does.
    CURLM* multi = curl ? curl_multi_init() : nullptr;
    bool ok = false;
    if (curl && multi) {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        // The transfer runs on a worker thread, where curl must not use signals for its timeouts.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Without this the text of a 404 page would be taken as the version or the package.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeout_);
        // The update's deadline, whatever part of it the version text took already.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, remainingMs());
        if (lowSpeedBytes_ > 0 && lowSpeedSeconds_ > 0) {
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytes_);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds_);
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        // curl calls onTransferInfo only with this turned off, and both progress and the cancel
        // test there depend on it.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onTransferInfo);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_multi_add_handle(multi, curl);
        {
            std::lock_guard<std::mutex> lock(wakeMutex_);
            wake_ = multi;
        }
        CURLcode result = CURLE_OK;
        bool done = false;
        while (!done && !cancel_) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    result = message->data.result;
                    done = true;
                }
            }
            // Waits for the network, a wake-up or 200 ms, so cancel_ is looked at regularly in any
            // case.
            if (!done && curl_multi_poll(multi, nullptr, 0, 200, nullptr) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
        }
        {
            std::lock_guard<std::mutex> lock(wakeMutex_);
            // Cleared before the handle is destroyed below, so cancel() cannot wake one that is
            // gone.
            wake_ = nullptr;
        }
        // result starts as CURLE_OK, so done is needed to tell a finished transfer from a loop
        // that was left early.
        ok = done && !cancel_ && result == CURLE_OK && !transfer.tooBig && !transfer.writeFailed;
        curl_multi_remove_handle(multi, curl);
    }
    if (multi) {
        curl_multi_cleanup(multi);
    }
    if (curl) {
        curl_easy_cleanup(curl);
    }
    if (transfer.fd >= 0) {
        // close() can report a late write error, so it counts towards success, and it runs even if
        // ok is already false.
        ok = ::close(transfer.fd) == 0 && ok;
        if (!ok) {
            ::unlink(file.c_str());
        }
    }
    return ok;
}

bool PackageUpdater::install(const std::string& zipPath, std::string& error) {
    std::string incoming = storage_ + kIncomingDir;
    std::string previous = storage_ + kPreviousDir;
    std::string current = getInstalledPath();
    // An interrupted run may have left files here, and unpackEntries refuses to write over them.
    removeTree(incoming);
    error = unpackPackage(zipPath, incoming, maxUnpacked_, &cancel_);
    if (!error.empty()) {
        removeTree(incoming);
        return false;
    }
    // Switch directories: the game reads either the whole old package or the whole new one.
    removeTree(previous);
    // On a first install there is nothing to move aside.
    if (isDirectory(current) && ::rename(current.c_str(), previous.c_str()) != 0) {
        error = "cannot move the installed package aside";
        removeTree(incoming);
        return false;
    }
    if (::rename(incoming.c_str(), current.c_str()) != 0) {
        // The old package is renamed back, so a failed switch does not leave the game without one.
        error = "cannot install the new package";
        ::rename(previous.c_str(), current.c_str());
        removeTree(incoming);
        return false;
    }
    // Kept until the new package is in place, since it is the way back.
    removeTree(previous);
    return true;
}

// Runs on the worker thread. Each way out posts one final event, which deliver() needs in order to
// join the thread and clear running_.
void PackageUpdater::work() {
    using Code = PackageUpdaterDelegate::ErrorCode;
    auto fail = [this](Code code, std::string why) {
        post(Event{Event::Kind::Error, 0, code, std::move(why)});
    };

    // One deadline covers both downloads; remainingMs() ignores it when no timeout is set.
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(transferTimeout_);
    std::error_code ec;
    fs::create_directories(storage_, ec);
    if (ec || !isDirectory(storage_)) {
        fail(Code::CreateFile, "cannot create " + storage_);
        return;
    }
    // A package that was switched half-way by an earlier run is put back first.
    if (!isDirectory(getInstalledPath()) && isDirectory(storage_ + kPreviousDir)) {
        ::rename((storage_ + kPreviousDir).c_str(), getInstalledPath().c_str());
    }

    std::string version;
    if (!fetch(versionUrl_, &version, "", kMaxVersionBytes)) {
        // A cancelled fetch carries no message, so it logs nothing.
        fail(Code::Network, cancel_ ? "" : "cannot fetch the version from " + versionUrl_);
        return;
    }
    version = trimmed(version);
    // An empty answer must not count as a match, because getVersion() also gives "" when nothing
    // is installed.
    if (!version.empty() && version == getVersion()) {
        fail(Code::NoNewVersion, "");
        return;
    }

    std::string zipPath = storage_ + kDownloadFile;
    // The package may be a little larger than what it unpacks to (headers and stored entries).
    size_t maxDownload = size_t(maxUnpacked_ + maxUnpacked_ / 16 + 64 * 1024);
    if (!fetch(packageUrl_, nullptr, zipPath, maxDownload)) {
        ::unlink(zipPath.c_str());
        fail(Code::Network, cancel_ ? "" : "cannot fetch the package from " + packageUrl_);
        return;
    }
    std::string error;
    bool installed = install(zipPath, error);
    ::unlink(zipPath.c_str());
    if (!installed) {
        fail(Code::Uncompress, "refused the package: " + error);
        return;
    }
    // Written only after the switch. If the run ends before this, the old text still stands beside
    // the new package, and the next update fetches it again.
    if (!replaceFile(storage_ + kVersionFile, version + "\n")) {
        fail(Code::CreateFile, "cannot store the version");
        return;
    }
    // The code is only a filler here; deliver() does not read it for a success.
    post(Event{Event::Kind::Success, 100, Code::Network, "installed version " + version});
}

} // namespace eng
