#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>

namespace eng {

namespace {
LogSink gSink;
}

void log(const char* format, ...) {
    char small[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string line;
    if (n >= 0 && size_t(n) < sizeof small) {
        line.assign(small, size_t(n));
    } else if (n >= 0) {
        line.resize(size_t(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(size_t(n));
    }
    va_end(copy);
    logLine(std::move(line));
}

void logLine(std::string line) {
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
