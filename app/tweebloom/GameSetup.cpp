/*
 * Works out the resource and save folders from the launch options and sets up the engine's global
 * services with them. apply() does this in order: resources, save folder, store, strict flag,
 * clock. A failure returns at once with a message, leaving the later services untouched.
 */
#include "GameSetup.h"

#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"

#include <chrono>
#include <sys/stat.h>

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Leaves an empty path empty, because "" means no folder and a slash would turn it into the file
// system's root. "saves" becomes "saves/".
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

} // namespace

std::string GameSetup::resourceRoot(const LaunchOptions& options) {
    if (!options.dataDir.empty()) {
        // A folder named by the user is used or refused; the places near the program are not tried
        // instead.
        return isDirectory(options.dataDir) ? withSlash(options.dataDir) : "";
    }
    std::string programDir = eng::FileUtils::getExecutableDirectory();
    if (programDir.empty()) {
        return "";
    }
    for (const char* candidate : {"Resources/", "../share/tweebloom/Resources/"}) {
        // Joined without a separator, so the program's folder has to end with '/'. The first
        // candidate that exists wins.
        std::string path = programDir + candidate;
        if (isDirectory(path)) {
            return path;
        }
    }
    return "";
}

std::string GameSetup::saveDirectory(const LaunchOptions& options) {
    if (!options.saveDir.empty()) {
        return withSlash(options.saveDir);
    }
    return eng::FileUtils::getUserDataDirectory("Tweebloom", "tweebloom");
}

bool GameSetup::apply(const LaunchOptions& options, std::string& error) {
    std::string root = resourceRoot(options);
    if (root.empty()) {
        error = options.dataDir.empty()
                    ? "cannot find the Resources folder next to the program; use --data DIR"
                    : "--data: no folder " + options.dataDir;
        return false;
    }
    eng::FileUtils::getInstance()->setSearchPaths({root});

    std::string save = saveDirectory(options);
    // The folder is tested again after being created, so the writable path and the store are only
    // set on a folder that is there.
    if (save.empty() || !eng::FileUtils::createDirectories(save) || !isDirectory(save)) {
        error = save.empty() ? "no user data folder on this system; use --save DIR"
                             : "cannot create the save folder " + save;
        return false;
    }
    eng::FileUtils::getInstance()->setWritablePath(save);
    // Plain concatenation, which relies on saveDirectory() ending its result with '/'.
    eng::KeyValueStore::getInstance()->open(save + "store.kv");

    eng::Assets::setStrict(options.strictAssets);

    // The one place that reads the real time: the clock's epoch, unless a run is replayed from a seed.
    double epoch = options.hasSeed ? double(options.seedMs)
                                   : double(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count());
    // A double holds whole numbers exactly up to 2^53, far above the present time of under 2 *
    // 10^12 milliseconds.
    eng::Director::getInstance()->setClockEpochMs(epoch);
    return true;
}
