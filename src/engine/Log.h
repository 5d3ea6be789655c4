#pragma once
// The log stream. Every line carries its text, a stack-trace text (the caller's place) and a
// kind; subscribers of Log::onMessage receive each line synchronously, in the order written.
// Besides the subscribers, one sink prints each line: by default "<kind>: <text>" on stderr.
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/Notification.h"

namespace Quarn::Engine {

enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log" or "Exception".
const char* LogTypeName(LogType type);

class Log {
public:
    using Sink = std::function<void(const std::string& text, const std::string& stackTrace,
                                    LogType type)>;

    // Every line, text first. A line written while one is being delivered (by a subscriber or
    // the sink) is delivered right after it, so all subscribers see one order.
    static Notification<const std::string&, const std::string&, LogType>& onMessage;

    static void Write(LogType type, std::string_view text, std::string_view stackTrace);
    static void Write(LogType type, std::string_view text,
                      std::source_location where = std::source_location::current());

    // Replaces the printing sink and returns the one it replaced; an empty sink turns printing
    // off. Subscribers are unaffected.
    static Sink SetSink(Sink sink);
    static Sink StderrSink();
    static Sink StdoutSink();

    // "file:line (function)" for a place in the code.
    static std::string TraceOf(const std::source_location& where);
};

namespace Debug {
void Log(std::string_view text, std::source_location where = std::source_location::current());
void LogWarning(std::string_view text,
                std::source_location where = std::source_location::current());
void LogError(std::string_view text, std::source_location where = std::source_location::current());
void LogException(std::string_view text,
                  std::source_location where = std::source_location::current());
void LogAssertion(std::string_view text,
                  std::source_location where = std::source_location::current());
}  // namespace Debug

}  // namespace Quarn::Engine
