/*
 * Keeps the current session as run file text in memory and writes it out on request. begin must
 * come first, since the other calls do nothing or fail before it. Lines then collect in the body,
 * and keep joins header, body and an end line into a complete file while recording goes on.
 */
#include "driver/SessionRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void SessionRecord::begin(const RunFile& header) {
    header_ = header;
    // A new session drops the lines of the one before.
    body_.clear();
    active_ = true;
}

void SessionRecord::event(const InputScript::Event& event) {
    if (active_) {
        body_ += InputScript::formatLine(event) + "\n";
    }
}

void SessionRecord::hash(uint64_t frame, const std::string& hex) {
    if (active_) {
        body_ += "hash " + std::to_string(frame) + " " + hex + "\n";
    }
}

void SessionRecord::screen(uint64_t frame, int width, int height) {
    if (active_) {
        body_ += "screen " + std::to_string(frame) + " " + std::to_string(width) + " " +
                 std::to_string(height) + "\n";
    }
}

bool SessionRecord::keep(const std::string& path, uint64_t endFrame, uint64_t watchFrame,
                         std::string& error) const {
    if (!active_) {
        error = "no session is recorded";
        return false;
    }
    // Changes a copy, so the watch frame does not carry over to a later keep.
    RunFile header = header_;
    header.watchFrame = watchFrame;
    std::string text = RunFile::headerText(header) + body_ + "end " + std::to_string(endFrame) + "\n";
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    int why = ok ? 0 : errno;
    size_t done = 0;
    // write may take part of the text, so the loop continues from what was accepted.
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        why = ok ? 0 : errno;
        done += ok ? size_t(n) : 0;
    }
    if (fd >= 0) {
        // Runs before the rename, so that the new name does not point at unsynced data.
        ok = ::fsync(fd) == 0 && ok;
        why = why ? why : (ok ? 0 : errno);
        ok = ::close(fd) == 0 && ok;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        // EIO stands in when a write took nothing without setting an error.
        error = path + ": " + std::strerror(why ? why : EIO);
    }
    return ok;
}
