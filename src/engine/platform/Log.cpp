#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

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
    LogType type = LogType::Log;
};

// Lines wait in `pending` while one is delivered. The slots and the line being delivered keep
// their strings' buffers from line to line, so once they have grown to the longest line a
// steady stream of lines allocates nothing.
struct State {
    std::recursive_mutex mutex;  // a subscriber may itself write a line
    // Shared, so a sink that replaces itself is not destroyed while it runs.
    std::shared_ptr<Log::Sink> sink = std::make_shared<Log::Sink>(PrintTo(stderr));
    bool delivering = false;
    std::vector<Line> pending;
    std::size_t queued = 0;
    Line current;
};

State& TheState() {
    static State state;
    return state;
}

// The trace of each thread's latest line written with a code place, formatted in place.
std::string& TraceBuffer() {
    thread_local std::string buffer;
    return buffer;
}

void AppendTrace(std::string& out, const CodePlace& where) {
    std::string_view file = where.file;
    if (auto cut = file.rfind("/src/"); cut != std::string_view::npos) file.remove_prefix(cut + 1);
    char number[16];
    const int digits = std::snprintf(number, sizeof number, "%d", where.line);
    out += file;
    out += ':';
    out.append(number, static_cast<std::size_t>(std::max(digits, 0)));
    out += " (";
    out += where.function;
    out += ')';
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
    std::string trace;
    AppendTrace(trace, where);
    return trace;
}

void Log::Write(LogType type, std::string_view text, std::string_view stackTrace) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (state.queued == state.pending.size()) state.pending.emplace_back();
    Line& slot = state.pending[state.queued++];
    slot.text.assign(text);
    slot.trace.assign(stackTrace);
    slot.type = type;
    // A line written during a delivery waits for it to finish, so every subscriber sees the
    // lines in one order.
    if (state.delivering) return;
    state.delivering = true;
    std::size_t delivered = 0;
    struct Done {
        State& s;
        std::size_t& delivered;
        ~Done() {
            // A throwing subscriber must not silence the log: the lines after its own stay
            // queued for the next write.
            std::rotate(s.pending.begin(),
                        s.pending.begin() + static_cast<std::ptrdiff_t>(delivered),
                        s.pending.begin() + static_cast<std::ptrdiff_t>(s.queued));
            s.queued -= delivered;
            s.delivering = false;
        }
    } done{state, delivered};
    while (delivered < state.queued) {
        // Swapped out, so lines queued meanwhile may move the slots.
        Line& line = state.current;
        std::swap(line, state.pending[delivered++]);
        if (const std::shared_ptr<Sink> sink = state.sink; *sink)
            (*sink)(line.text, line.trace, line.type);
        TheStream().Raise(line.text, line.trace, line.type);
    }
}

void Log::Write(LogType type, std::string_view text, CodePlace where) {
    std::string& trace = TraceBuffer();
    trace.clear();
    AppendTrace(trace, where);
    Write(type, text, std::string_view(trace));
}

Log::Sink Log::SetSink(Sink sink) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    std::shared_ptr<Sink> previous =
        std::exchange(state.sink, std::make_shared<Sink>(std::move(sink)));
    // A sink replacing itself while it prints keeps running on its copy.
    return previous.use_count() == 1 ? std::move(*previous) : *previous;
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
