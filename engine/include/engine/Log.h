#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// One printf-style line per event. Lines go to stderr unless a sink is installed (tests capture them).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a line already put together (no formatting: for lines logged thousands of times).
void logLine(const std::string& line);

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink and returns the previous one; an empty sink restores stderr.
LogSink setLogSink(LogSink sink);

// Collects every log line while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

} // namespace eng
