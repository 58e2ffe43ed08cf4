#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>

namespace eng {

namespace {
LogSink gSink;
}

void log(const char* format, ...) {
    // Start-up logs thousands of lines: one buffer is reused for them, unless a sink logs from
    // inside its own call (then that inner line gets a buffer of its own).
    static thread_local std::string reused;
    static thread_local int depth = 0;
    std::string inner;
    std::string& line = depth == 0 ? reused : inner;

    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    char small[1024];
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n >= 0 && size_t(n) < sizeof small) {
        line.assign(small, size_t(n));
    } else if (n >= 0) {
        line.resize(size_t(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(size_t(n));
    } else {
        line.clear();
    }
    va_end(copy);
    ++depth;
    logLine(line);
    --depth;
}

void logLine(const std::string& line) {
    if (gSink) {
        gSink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink sink) {
    LogSink previous = std::move(gSink);
    gSink = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous_ = setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

bool LogCapture::contains(const std::string& fragment) const {
    for (const std::string& line : lines_) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace eng
