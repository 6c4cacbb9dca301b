#include "core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    LogSink sink;
};

LogState& state() {
    // Built on first use, so logging works even during the construction of other static objects.
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Silent:
            break;
    }
    return "?";
}

}  // namespace

void logMessage(LogLevel level, const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // Text over 2047 characters is cut to fit, and stays terminated.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);

    LogState& s = state();
    // The lock is held while the sink runs, so a sink must not call back into this logger:
    // std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.sink) {
        s.sink(level, buffer);
    }
    if (level >= s.minimum) {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), buffer);
    }
}

void setLogLevel(LogLevel minimum) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().minimum = minimum;
}

LogLevel getLogLevel() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().minimum;
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sink = std::move(sink);
}

void assertLine(const char* file, const char* function, int line) {
    logMessage(LogLevel::Error, "%s function:%s line:%d", file, function, line);
}

}  // namespace eng
