#include "engine/platform/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace Quarn::Engine {
namespace {

using Stream = Notification<const std::string&, const std::string&, LogType>;

// Function-local statics: lines written during static initialisation of other files still
// find the stream and the sink alive.
Stream& TheStream() {
    static Stream stream;
    return stream;
}

Log::Sink PrintTo(std::FILE* out) {
    return [out](const std::string& text, const std::string&, LogType type) {
        std::fprintf(out, "%s: %s\n", LogTypeName(type), text.c_str());
        std::fflush(out);
    };
}

struct Line {
    std::string text;
    std::string trace;
    LogType type;
};

struct State {
    std::recursive_mutex mutex;  // a subscriber may itself write a line
    Log::Sink sink = PrintTo(stderr);
    bool delivering = false;
    std::deque<Line> pending;
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

Notification<const std::string&, const std::string&, LogType>& Log::onMessage = TheStream();

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

std::string Log::TraceOf(const CodePlace& where) {
    std::string_view file = where.file;
    if (auto cut = file.rfind("/src/"); cut != std::string_view::npos) file.remove_prefix(cut + 1);
    std::string trace(file);
    trace += ':';
    trace += std::to_string(where.line);
    trace += " (";
    trace += where.function;
    trace += ')';
    return trace;
}

void Log::Write(LogType type, std::string_view text, std::string_view stackTrace) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.pending.push_back({std::string(text), std::string(stackTrace), type});
    // A line written during a delivery waits for it to finish, so every subscriber sees the
    // lines in one order.
    if (state.delivering) return;
    state.delivering = true;
    struct Done {
        State& s;
        ~Done() { s.delivering = false; }  // a throwing subscriber must not silence the log
    } done{state};
    while (!state.pending.empty()) {
        const Line line = std::move(state.pending.front());
        state.pending.pop_front();
        // A copy, so a sink that replaces itself is not destroyed while it runs.
        if (const Sink sink = state.sink) sink(line.text, line.trace, line.type);
        TheStream().Raise(line.text, line.trace, line.type);
    }
}

void Log::Write(LogType type, std::string_view text, CodePlace where) {
    Write(type, text, TraceOf(where));
}

Log::Sink Log::SetSink(Sink sink) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    std::swap(state.sink, sink);
    return sink;
}

Log::Sink Log::StderrSink() {
    return PrintTo(stderr);
}
Log::Sink Log::StdoutSink() {
    return PrintTo(stdout);
}

namespace Debug {
void Log(std::string_view text, CodePlace where) {
    Engine::Log::Write(LogType::Log, text, where);
}
void LogWarning(std::string_view text, CodePlace where) {
    Engine::Log::Write(LogType::Warning, text, where);
}
void LogError(std::string_view text, CodePlace where) {
    Engine::Log::Write(LogType::Error, text, where);
}
void LogException(std::string_view text, CodePlace where) {
    Engine::Log::Write(LogType::Exception, text, where);
}
void LogAssertion(std::string_view text, CodePlace where) {
    Engine::Log::Write(LogType::Assert, text, where);
}
}  // namespace Debug

}  // namespace Quarn::Engine
