#pragma once
// The log stream. Every line carries its text, a stack-trace text (the caller's place) and a
// kind; subscribers of Log::onMessage receive each line synchronously, in the order written.
// Besides the subscribers, one sink prints each line: by default "<kind>: <text>" on stderr.
// The log reuses its buffers, so once they have grown to the longest line, writing a line (and
// printing it with the standard sinks) allocates nothing.
#include <functional>
#include <string>
#include <string_view>

#include "engine/containers/Notification.h"

namespace Quarn::Engine {

// The place in the code that writes a log line; as a defaulted argument it names the caller.
// The compiler's builtins stand in for std::source_location, which not every compiler that
// builds the engine (the fuzzing one among them) provides.
struct CodePlace {
    const char* file;
    int line;
    const char* function;
    constexpr CodePlace(const char* file_ = __builtin_FILE(), int line_ = __builtin_LINE(),
                        const char* function_ = __builtin_FUNCTION())
        : file(file_), line(line_), function(function_) {}
};

enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log" or "Exception".
const char* LogTypeName(LogType type);

class Log {
public:
    using Sink =
        std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

    // Every line, text first. A line written while one is being delivered (by a subscriber or
    // the sink) is delivered right after it, so all subscribers see one order.
    static Notification<const std::string&, const std::string&, LogType>& onMessage;

    static void Write(LogType type, std::string_view text, std::string_view stackTrace);
    static void Write(LogType type, std::string_view text, CodePlace where = {});

    // Replaces the printing sink and returns the one it replaced; an empty sink turns printing
    // off. Subscribers are unaffected.
    static Sink SetSink(Sink sink);
    static Sink StderrSink();
    static Sink StdoutSink();

    // "file:line (function)" for a place in the code.
    static std::string TraceOf(const CodePlace& where);
};

namespace Debug {
void Log(std::string_view text, CodePlace where = {});
void LogWarning(std::string_view text, CodePlace where = {});
void LogError(std::string_view text, CodePlace where = {});
void LogException(std::string_view text, CodePlace where = {});
void LogAssertion(std::string_view text, CodePlace where = {});
}  // namespace Debug

}  // namespace Quarn::Engine
