#include "engine/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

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

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    std::string full = fullPathForFilename(name);
    return !full.empty() && readFile(full, out);
}

void FileUtils::setWritablePath(const std::string& path) { writable_ = withSlash(path); }

bool FileUtils::readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    out = ss.str();
    return true;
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
