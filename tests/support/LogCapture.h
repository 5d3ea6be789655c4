#pragma once
// Records the log stream's lines while alive. By default it also silences the printing sink,
// so expected errors do not clutter the test output; pass false to keep them printed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace Quarn::Engine::Testing {

class LogCapture {
public:
    struct Line {
        LogType type;
        std::string text;
        std::string stackTrace;
    };

    explicit LogCapture(bool quiet = true) : quiet_(quiet) {
        if (quiet_) previousSink_ = Log::SetSink({});
        Log::onMessage.Add(this,
                           [this](const std::string& text, const std::string& trace, LogType type) {
                               lines_.push_back({type, text, trace});
                           });
    }
    ~LogCapture() {
        Log::onMessage.Remove(this);
        if (quiet_) Log::SetSink(std::move(previousSink_));
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    int Count(LogType type) const {
        int n = 0;
        for (const auto& l : lines_) n += l.type == type ? 1 : 0;
        return n;
    }
    // Whether a line of this kind contains the fragment.
    bool Contains(LogType type, std::string_view fragment) const {
        for (const auto& l : lines_) {
            if (l.type == type && l.text.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    bool Has(LogType type, std::string_view exactText) const {
        for (const auto& l : lines_) {
            if (l.type == type && l.text == exactText) return true;
        }
        return false;
    }

private:
    bool quiet_;
    Log::Sink previousSink_;
    std::vector<Line> lines_;
};

}  // namespace Quarn::Engine::Testing
