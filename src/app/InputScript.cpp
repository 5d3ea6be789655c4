/*
 * Turns the text of an input script into events and feeds them, frame by frame, to the UI's
 * pointer input and the key and axis source. Parse splits each line into tokens, checks them and
 * files the event under frames or seconds; once all lines are read, both lists are sorted. Play
 * then walks each list with an index that moves forward, so the lists must not change after
 * parsing. What it finds due goes through Start, which looks up object paths at that moment. A
 * drag outlives its event: Start records it and later calls of Play move and release it. Malformed
 * text throws, while a path that cannot be resolved is logged and its event dropped.
 */
#include "app/InputScript.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/input/Input.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"

namespace Quarn::App {

namespace {
using Engine::Vector2;

// The quotes are stripped from the text, so the flag keeps what they meant: a quoted "100" is an
// object path, not a coordinate, and a quoted word starting with # does not make the line a
// comment.
struct Token {
    std::string text;
    bool quoted = false;
};

// The whole token must be the number: "12" is read, while "12px", "+5", a quoted "12" and a value
// beyond the type's range give nothing.
template <typename Number>
std::optional<Number> NumberOf(const Token& t) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    Number n{};
    const char* end = t.text.data() + t.text.size();
    auto [at, error] = std::from_chars(t.text.data(), end, n);
    if (error != std::errc() || at != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>) {
        // from_chars accepts "inf" and "nan". A NaN time would pass the check for negatives, break
        // the ordering the sort relies on and never come due.
        if (!std::isfinite(n)) return std::nullopt;
    }
    return n;
}

// Reads one line's tokens: runs of non-blanks, or text in double quotes (which may hold blanks).
class LineReader {
public:
    // The whole line is split here, so an unclosed quote fails before any token is interpreted.
    // The place in the file is stored first because Fail needs it.
    LineReader(std::string_view line, std::string where) : where_(std::move(where)) {
        std::size_t i = 0;
        while (true) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i == line.size()) break;
            Token t;
            // A quote opens a quoted token only at the token's start; inside a plain word it is an
            // ordinary character. Text straight after a closing quote becomes a token of its own.
            if (line[i] == '"') {
                const std::size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos)
                    Fail("the quoted path " + std::string(line.substr(i)) +
                         " has no closing quote");
                t = {std::string(line.substr(i + 1, close - i - 1)), true};
                i = close + 1;
            } else {
                const std::size_t start = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
                t.text = line.substr(start, i - start);
            }
            tokens_.push_back(std::move(t));
        }
    }

    // Being noreturn, it lets callers use an optional or a pointer right after the check that
    // calls it.
    [[noreturn]] void Fail(const std::string& message) const {
        throw InputScriptError(where_ + ": " + message);
    }
    bool AtEnd() const { return next_ == tokens_.size(); }
    // The tokens do not change after construction, so the pointers and references handed out by
    // Peek and Take hold for as long as the reader lives.
    const Token* Peek() const { return AtEnd() ? nullptr : &tokens_[next_]; }
    // The next token, or a failure with the message when there is none.
    const Token& Take(const char* missing) {
        if (AtEnd()) Fail(missing);
        return tokens_[next_++];
    }
    void End() const {
        if (!AtEnd()) Fail("unexpected \"" + tokens_[next_].text + "\" after the action");
    }

private:
    std::string where_;
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
};

const char* const kTargetHelp = "an object path or a screen point \"X Y\"";
}  // namespace

// Stops at the first faulty line by throwing, so a caller gets either a complete script or none.
InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
    InputScript script;
    script.file_ = fileName;
    int lineNumber = 0;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        // getline leaves the carriage return of a CRLF line ending, which would otherwise stick to
        // the last token.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        LineReader r(line, fileName + ":" + std::to_string(lineNumber));
        const Token* first = r.Peek();
        if (!first || (!first->quoted && first->text.starts_with('#'))) continue;

        Event e;
        e.line = lineNumber;
        // This cannot run out of tokens, as Peek has just found one; hence the empty message. The
        // same holds for the second word below, checked through `when`.
        const Token& at = r.Take("");
        const Token* when = r.Peek();
        if (at.text != "at" || at.quoted || !when ||
            (when->text != "frame" && when->text != "time"))
            r.Fail("a line starts with \"at frame N\" or \"at time S\"");
        e.atTime = r.Take("").text == "time";
        const Token& moment = r.Take(e.atTime ? "\"at time\" expects a number of seconds"
                                              : "\"at frame\" expects a frame number");
        if (e.atTime) {
            const auto s = NumberOf<double>(moment);
            if (!s || *s < 0)
                r.Fail("the time is a number of seconds from 0 up, not \"" + moment.text + "\"");
            e.time = *s;
        } else {
            // Parsed as an integer, so "1.5" is refused: reading stops at the point, before the
            // token's end.
            const auto n = NumberOf<long long>(moment);
            if (!n || *n < 1)
                r.Fail("the frame is a whole number from 1 up, not \"" + moment.text + "\"");
            e.frame = *n;
        }

        // The first token decides the kind of target. If it is wholly a number, a second number
        // must follow; otherwise it is a path. So 3D/Panel is a path as it stands, but an object
        // named 42 needs quotes.
        auto target = [&r](const char* action) {
            const std::string missing = std::string(action) + " expects " + kTargetHelp;
            const Token& t = r.Take(missing.c_str());
            Target result;
            if (const auto x = NumberOf<float>(t)) {
                const Token* yToken = r.Peek();
                const auto y = yToken ? NumberOf<float>(*yToken) : std::nullopt;
                if (!y) r.Fail(std::string(action) + ": a screen point is two numbers, \"X Y\"");
                r.Take("");
                result.isPoint = true;
                result.point = {*x, *y};
            } else {
                result.path = t.text;
            }
            return result;
        };

        const Token& action =
            r.Take("an action follows the time: click, press, release, drag, key or axis");
        if (action.text == "click" || action.text == "press" || action.text == "release") {
            e.action = action.text == "click"   ? Action::Click
                       : action.text == "press" ? Action::Press
                                                : Action::Release;
            e.from = target(action.text.c_str());
        } else if (action.text == "drag") {
            e.action = Action::Drag;
            e.from = target("drag");
            // The different label only serves the error messages, to show which of the two targets
            // is wrong.
            e.to = target("drag (to)");
        } else if (action.text == "key") {
            const Token& direction = r.Take("key expects \"down NAME\" or \"up NAME\"");
            if (direction.text != "down" && direction.text != "up")
                r.Fail("key expects \"down NAME\" or \"up NAME\", not \"" + direction.text + "\"");
            e.action = direction.text == "down" ? Action::KeyDown : Action::KeyUp;
            e.name = r.Take("key down and key up expect a key name").text;
            if (!Engine::Input::KeyIndex(e.name)) r.Fail("no key is named \"" + e.name + "\"");
        } else if (action.text == "axis") {
            e.action = Action::Axis;
            e.name = r.Take("axis expects \"NAME VALUE\"").text;
            if (!Engine::Input::HasAxis(e.name)) r.Fail("no axis is named \"" + e.name + "\"");
            const Token& value = r.Take("axis expects a value after the name");
            const auto v = NumberOf<float>(value);
            if (!v) r.Fail("the value of an axis is a finite number, not \"" + value.text + "\"");
            e.value = *v;
        } else {
            r.Fail("unknown action \"" + action.text +
                   "\" (click, press, release, drag, key or axis)");
        }
        // Leftover tokens are refused before the event is stored, so "click 10 20 30" fails
        // instead of dropping the 30.
        r.End();
        (e.atTime ? script.byTime_ : script.byFrame_).push_back(std::move(e));
    }
    script.SortByDue();
    return script;
}

void InputScript::SortByDue() {
    std::stable_sort(byFrame_.begin(), byFrame_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    std::stable_sort(byTime_.begin(), byTime_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    // The kind first: opening a named pipe or a device to read it could wait for ever.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(file.c_str(), &info) != 0) {
        throw InputScriptError(file.string() + ": cannot read the input script: " +
                               std::generic_category().message(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        const char* kind = S_ISDIR(info.st_mode)    ? "a folder"
                           : S_ISFIFO(info.st_mode) ? "a named pipe"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                           : S_ISCHR(info.st_mode)  ? "a character device"
                           : S_ISBLK(info.st_mode)  ? "a block device"
                                                    : "not a file";
        throw InputScriptError(file.string() + ": cannot read the input script: it is " + kind +
                               ", not a regular file");
    }
    // Read without waiting, and only while it is still a regular file.
    Engine::FileSystem::FileError error;
    const auto text = Engine::FileSystem::ReadText(file, Engine::FileSystem::kNoLimit, &error);
    if (!text) {
        throw InputScriptError(file.string() + ": cannot read the input script: " + error.cause);
    }
    return Parse(*text, file.string());
}

// A running drag counts as unfinished even when both lists are used up, since its release is still
// to come.
bool InputScript::Finished() const {
    return nextFrameEvent_ == byFrame_.size() && nextTimeEvent_ == byTime_.size() && drags_.empty();
}

// Writes `point` only on success; on failure the cause is logged with the script's line and the
// caller must skip the action.
bool InputScript::Resolve(const Event& e, const Target& target, Vector2& point) const {
    if (target.isPoint) {
        point = target.point;
        return true;
    }
    const std::string where = file_ + ":" + std::to_string(e.line) + ": ";
    const Engine::GameObject* object = Engine::World::Get().Find(target.path);
    if (!object) {
        Engine::Debug::LogError(where + "no object at \"" + target.path + "\"");
        return false;
    }
    const auto* rect = object->GetComponent<Engine::RectTransform>();
    if (!rect) {
        Engine::Debug::LogError(where + "\"" + target.path + "\" has no UI rectangle");
        return false;
    }
    point = rect->ScreenRect().Center();
    return true;
}

void InputScript::Start(const Event& e) {
    using Engine::PointerInput;
    constexpr int mouse = Engine::kMousePointerId;
    Vector2 from, to;
    switch (e.action) {
        case Action::Click:
            if (Resolve(e, e.from, from)) PointerInput::Click(mouse, from);
            break;
        case Action::Press:
            if (Resolve(e, e.from, from)) PointerInput::Down(mouse, from);
            break;
        case Action::Release:
            if (Resolve(e, e.from, from)) PointerInput::Up(mouse, from);
            break;
        case Action::Drag:
            // Both ends are resolved before anything is pressed, so a bad second path cannot leave
            // the button held with no release to follow.
            if (Resolve(e, e.from, from) && Resolve(e, e.to, to)) {
                PointerInput::Move(mouse, from);
                PointerInput::Down(mouse, from);
                // Play advances drags before it starts new events, so the first step falls in the
                // next call. With one call a frame, a drag due on frame 10 presses on 10, moves on
                // 11 to 14 and releases on 15.
                drags_.push_back({from, to, 0});
            }
            break;
        case Action::KeyDown:
        case Action::KeyUp:
            Engine::Input::InjectKey(e.name, e.action == Action::KeyDown);
            break;
        case Action::Axis:
            Engine::Input::InjectAxis(e.name, e.value);
            break;
    }
}

// Expected once a frame: each call advances every running drag by one step.
void InputScript::Play() {
    // Drags under way move on, then the release once the last move is made.
    for (std::size_t i = 0; i < drags_.size();) {
        Drag& d = drags_[i];
        if (d.moves == kDragMoves) {
            Engine::PointerInput::Up(Engine::kMousePointerId, d.to);
            // The next drag slides into place i, so the index stays as it is.
            drags_.erase(drags_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++d.moves;
        // Runs through 0.25, 0.5, 0.75 and 1: a drag from x 100 to x 200 moves to 125, 150, 175
        // and 200, reaching the end before the release.
        const float t = static_cast<float>(d.moves) / kDragMoves;
        Engine::PointerInput::Move(Engine::kMousePointerId, d.from + (d.to - d.from) * t);
        ++i;
    }
    // Holds pointers into the two event lists, valid because starting an event does not alter
    // those lists.
    due_.clear();
    const long long frame = Engine::Time::frameCount();
    for (; nextFrameEvent_ < byFrame_.size() && byFrame_[nextFrameEvent_].frame <= frame;
         ++nextFrameEvent_)
        due_.push_back(&byFrame_[nextFrameEvent_]);
    // Several moments can pass within one frame: if game time goes from 0.49 to 0.52, events at
    // 0.50 and 0.51 both play now, and neither is lost.
    const double time = Engine::Time::time();
    for (; nextTimeEvent_ < byTime_.size() && byTime_[nextTimeEvent_].time <= time;
         ++nextTimeEvent_)
        due_.push_back(&byTime_[nextTimeEvent_]);
    // Events due together play in the order of their lines, whatever their kind.
    std::sort(due_.begin(), due_.end(),
              [](const Event* a, const Event* b) { return a->line < b->line; });
    for (const Event* e : due_) Start(*e);
}

// The step keeps a reference, not a copy: the script must stay alive, at the same address, for as
// long as the world may run its input steps.
void InstallInputStep(InputScript& script) {
    Engine::World::Get().inputSteps[Engine::World::kScriptInput] = [&script] { script.Play(); };
}

}  // namespace Quarn::App
