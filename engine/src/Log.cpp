/*
 * Formats messages that pass the level check and delivers each line to an installed sink or,
 * without one, to a fixed buffer that is written to stderr. The printf-like functions meet in
 * logFormatted, while logLine goes straight to deliver. Buffered lines go out when the buffer has
 * no room, on a warning or error, on flushLog, at normal exit or in the signal handler. LogCapture
 * takes over the sink and the level for its lifetime and then puts both back.
 */
#include "engine/Log.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace eng {

namespace detail {
LogLevel gLogLevel = LogLevel::Info;
}

namespace {

LogSink gSink;

// The stderr writer: lines gather in a fixed buffer, so that a signal handler can write out what
// it holds without allocating.
constexpr size_t kBufferSize = 1 << 16;
char gBuffer[kBufferSize];
// Number of valid bytes in gBuffer. It is atomic because the signal handler also reads and zeroes
// it.
std::atomic<size_t> gUsed{0};

void writeAll(const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(STDERR_FILENO, data, size);
        // A write may be interrupted or accept only part of the data, so the loop retries or moves
        // on by n bytes. Any other error drops the rest.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        data += n;
        size -= size_t(n);
    }
}

void writeBuffered(const std::string& line, LogLevel level) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(flushLog);
    }
    // The extra byte is the newline. With 65000 of 65536 bytes used, a line of 535 still fits
    // exactly, while one of 536 flushes first.
    if (gUsed.load() + line.size() + 1 > kBufferSize) {
        flushLog();
    }
    // Such a line would not fit even an empty buffer. The check above has already flushed, so
    // writing it directly keeps the lines in order.
    if (line.size() + 1 > kBufferSize) {
        writeAll(line.data(), line.size());
        writeAll("\n", 1);
    } else {
        size_t used = gUsed.load();
        std::memcpy(gBuffer + used, line.data(), line.size());
        gBuffer[used + line.size()] = '\n';
        // Stored after the copy, so a signal arriving in between sees only finished lines.
        gUsed.store(used + line.size() + 1);
    }
    if (level <= LogLevel::Warning) {
        flushLog();
    }
}

void deliver(const std::string& line, LogLevel level) {
    if (gSink) {
        gSink(line);
    } else {
        writeBuffered(line, level);
    }
}

void logFormatted(LogLevel level, const char* format, va_list args) {
    // Start-up logs thousands of lines: one buffer is reused for them, unless a sink logs from
    // inside its own call (then that inner line gets a buffer of its own).
    static thread_local std::string reused;
    static thread_local int depth = 0;
    std::string inner;
    std::string& line = depth == 0 ? reused : inner;

    va_list copy;
    // The first vsnprintf uses up args, so a second pass for a long message needs its own copy.
    va_copy(copy, args);
    char small[1024];
    int n = std::vsnprintf(small, sizeof small, format, args);
    // n leaves out the terminator: 1023 characters fit in small, 1024 take the second pass.
    if (n >= 0 && size_t(n) < sizeof small) {
        line.assign(small, size_t(n));
    } else if (n >= 0) {
        // One more byte gives vsnprintf room for its terminator, which the second resize cuts off
        // again.
        line.resize(size_t(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(size_t(n));
    } else {
        line.clear();
    }
    va_end(copy);
    // Raised around delivery so that a sink which logs does not overwrite the line it was just
    // handed.
    ++depth;
    deliver(line, level);
    --depth;
}

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void flushAndStop(int signal) {
    // Taking the count and zeroing it in one step keeps the same bytes from being written twice.
    size_t used = gUsed.exchange(0);
    writeAll(gBuffer, used);
    // With the default action back in place, the raised signal ends the process as that signal
    // normally would, so a parent process sees the true cause.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void setLogLevel(LogLevel level) {
    detail::gLogLevel = level;
}

LogLevel getLogLevel() {
    return detail::gLogLevel;
}

// Names match exactly, in lower case. When nothing matches, out keeps its value.
bool parseLogLevel(const std::string& name, LogLevel& out) {
    static const struct {
        const char* name;
        LogLevel level;
    } kLevels[] = {{"error", LogLevel::Error},
                   {"warning", LogLevel::Warning},
                   {"info", LogLevel::Info},
                   {"debug", LogLevel::Debug}};
    for (const auto& l : kLevels) {
        if (name == l.name) {
            out = l.level;
            return true;
        }
    }
    return false;
}

void log(const char* format, ...) {
    if (isLogged(LogLevel::Info)) {
        va_list args;
        va_start(args, format);
        logFormatted(LogLevel::Info, format, args);
        va_end(args);
    }
}

void logError(const char* format, ...) {
    if (isLogged(LogLevel::Error)) {
        va_list args;
        va_start(args, format);
        logFormatted(LogLevel::Error, format, args);
        va_end(args);
    }
}

void logWarning(const char* format, ...) {
    if (isLogged(LogLevel::Warning)) {
        va_list args;
        va_start(args, format);
        logFormatted(LogLevel::Warning, format, args);
        va_end(args);
    }
}

void logDebug(const char* format, ...) {
    if (isLogged(LogLevel::Debug)) {
        va_list args;
        va_start(args, format);
        logFormatted(LogLevel::Debug, format, args);
        va_end(args);
    }
}

// The line is not a format string, so percent signs in it come out as they are.
void logLine(const std::string& line, LogLevel level) {
    if (isLogged(level)) {
        deliver(line, level);
    }
}

void flushLog() {
    size_t used = gUsed.exchange(0);
    writeAll(gBuffer, used);
}

void flushLogOnSignals() {
    for (int s : kSignals) {
        struct sigaction current {};
        // A null new action only reads the current one.
        sigaction(s, nullptr, &current);
        // A handler someone else put there (or an ignored signal) is left alone.
        if (current.sa_handler == SIG_DFL) {
            struct sigaction action {};
            action.sa_handler = flushAndStop;
            sigemptyset(&action.sa_mask);
            sigaction(s, &action, nullptr);
        }
    }
}

// Returns the old sink so that the caller can restore it. An empty sink sends lines back to
// stderr.
LogSink setLogSink(LogSink sink) {
    LogSink previous = std::move(gSink);
    gSink = std::move(sink);
    return previous;
}

LogCapture::LogCapture(LogLevel level) : previousLevel_(getLogLevel()) {
    // The sink holds this, so the capture must stay at its address while installed. Nested
    // captures must end in reverse order, because each restores what it found.
    previous_ = setLogSink([this](const std::string& line) { lines_.push_back(line); });
    setLogLevel(level);
}

LogCapture::~LogCapture() {
    setLogSink(std::move(previous_));
    setLogLevel(previousLevel_);
}

bool LogCapture::contains(const std::string& fragment) const {
    for (const std::string& line : lines_) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace eng
