#pragma once

#include <functional>
#include <string>

namespace eng {

// Silent is only a minimum: nothing reaches stderr, the sink still hears every line.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Silent = 4 };

// printf-style logging to stderr; lines below the minimum level are dropped.
void logMessage(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
#define ENG_LOG_FORWARD(name, level)              \
    template <typename... Args>                   \
    void name(const char* format, Args... args) { \
        logMessage(level, format, args...);       \
    }                                             \
    inline void name(const char* message) {       \
        logMessage(level, "%s", message);         \
    }
ENG_LOG_FORWARD(logDebug, LogLevel::Debug)
ENG_LOG_FORWARD(logInfo, LogLevel::Info)
ENG_LOG_FORWARD(logWarning, LogLevel::Warning)
ENG_LOG_FORWARD(logError, LogLevel::Error)
#undef ENG_LOG_FORWARD

void setLogLevel(LogLevel minimum);
LogLevel getLogLevel();

// Every line that is logged also goes to the sink when one is set (tests use it
// to assert that exactly one clear line was written). Pass nullptr to remove it.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

// The assertion line: logs "<file> function:<function> line:<line>" as an error
// and carries on.
void assertLine(const char* file, const char* function, int line);

}  // namespace eng

// Logs the assertion line when the condition is false; never aborts.
#define ENG_ASSERT(condition)                                \
    do {                                                     \
        if (!(condition)) {                                  \
            ::eng::assertLine(__FILE__, __func__, __LINE__); \
        }                                                    \
    } while (0)
