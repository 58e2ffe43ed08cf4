#include "engine/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

FileUtils* FileUtils::getInstance() {
    static FileUtils utils;
    return &utils;
}

namespace {
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') {
        p += '/';
    }
    return p;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    paths_.clear();
    for (const std::string& p : paths) {
        paths_.push_back(withSlash(p));
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    paths_.erase(std::remove(paths_.begin(), paths_.end(), p), paths_.end());
    if (front) {
        paths_.insert(paths_.begin(), p);
    } else {
        paths_.push_back(p);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return "";
    }
    if (isAbsolute(name)) {
        return isRegularFile(name) ? name : "";
    }
    for (const std::string& dir : paths_) {
        std::string full = dir + name;
        if (isRegularFile(full)) {
            return full;
        }
    }
    return "";
}

std::string FileUtils::localizedPictureName(const std::string& name) const {
    if (pictureLanguage_.empty()) {
        return name;
    }
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        dot = name.size();
    }
    std::string candidate = name.substr(0, dot) + "_" + pictureLanguage_ + name.substr(dot);
    return isFileExist(candidate) ? candidate : name;
}

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    return readContents(name, out, SIZE_MAX) == Read::Done;
}

FileUtils::Read FileUtils::readContents(const std::string& name, std::string& out, size_t maxBytes) const {
    if (name.empty()) {
        return Read::Absent;
    }
    if (isAbsolute(name)) {
        return readRegularFile(name, out, maxBytes);
    }
    // Each search path is tried by opening the file there: no look-up before the read.
    for (const std::string& dir : paths_) {
        Read result = readRegularFile(dir + name, out, maxBytes);
        if (result != Read::Absent) {
            return result; // read, or the first match cannot be
        }
    }
    return Read::Absent;
}

void FileUtils::setWritablePath(const std::string& path) {
    writable_ = withSlash(path);
}

bool FileUtils::readFile(const std::string& path, std::string& out) {
    return readRegularFile(path, out, SIZE_MAX) == Read::Done;
}

FileUtils::Read FileUtils::readRegularFile(const std::string& path, std::string& out, size_t maxBytes) {
    // One open, one stat and reads straight into the string: data files are read on every start.
    // Opened without waiting, so a pipe in place of the file cannot hold the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return errno == ENOENT || errno == ENOTDIR ? Read::Absent : Read::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Read::Failed;
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Read::Absent; // a folder of that name is not the file
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Read::NotRegular;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return Read::TooLarge;
    }
    std::string text;
    // One byte more than the stat said, so the read that finds the end needs no room of its own.
    text.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (got > maxBytes) {
                ::close(fd);
                return Read::TooLarge; // it has grown past the limit since the stat
            }
            // The file has grown since the stat; read on until its end.
            text.resize(std::min(text.size() * 2, maxBytes == SIZE_MAX ? SIZE_MAX : maxBytes + 1));
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return Read::Failed;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        return Read::TooLarge;
    }
    text.resize(got);
    out = std::move(text);
    return Read::Done;
}

bool FileUtils::createDirectories(const std::string& path) {
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) {
            continue;
        }
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

} // namespace eng
