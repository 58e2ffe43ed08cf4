#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// How much is logged: each level shows itself and the ones above it. The default is info; the
// diagnostic lines written once per data record, per host call and the like are debug lines.
enum class LogLevel { Error, Warning, Info, Debug };

void setLogLevel(LogLevel level);
LogLevel getLogLevel();
inline bool isLogged(LogLevel level);
// "error", "warning", "info" or "debug"; false for any other text.
bool parseLogLevel(const std::string& name, LogLevel& out);

// One printf-style line per event. A line below the chosen level is dropped before it is formatted.
// `log` is an info line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a line already put together (no formatting: for lines logged thousands of times).
void logLine(const std::string& line, LogLevel level = LogLevel::Info);

// Lines go to stderr through a buffer that is written out at every warning or error, when it is
// full, at exit and when the process is stopped by a signal (see flushLogOnSignals).
void flushLog();
// Makes SIGINT, SIGTERM, SIGHUP and SIGQUIT write out the buffered lines before they end the
// process as they would have.
void flushLogOnSignals();

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink for the lines that pass the level, and returns the previous one; an empty sink
// restores stderr.
LogSink setLogSink(LogSink sink);

// Collects every log line while alive, at `level` (debug: every line); for tests.
class LogCapture {
public:
    explicit LogCapture(LogLevel level = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
    LogLevel previousLevel_;
};

namespace detail {
extern LogLevel gLogLevel;
}

inline bool isLogged(LogLevel level) {
    return level <= detail::gLogLevel;
}

} // namespace eng
