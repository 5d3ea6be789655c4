#pragma once
// A script of timed input, played through the same injection path as the devices: pointer
// actions go to the UI's pointer input (as the mouse), keys and axes to the input source. One
// event a line; blank lines and lines starting with # are skipped:
//
//   at frame N ACTION     on the Nth frame (the first frame is 1)
//   at time S ACTION      on the first frame whose game time is S seconds or more
//
//   click TARGET          press and release
//   press TARGET
//   release TARGET
//   drag TARGET TARGET    press at the first, move over four frames, release at the second
//   key down NAME         a key of the keyboard's table (any case)
//   key up NAME
//   axis NAME VALUE       a defined axis takes the value until the next
//
// A TARGET is a screen point in pixels, "X Y", or the path of a UI object from its root
// ("Canvas/Popup/OK"; in double quotes when it holds spaces), hit at the centre of its rectangle.
// Events due in one frame are played in the order of their lines.
//
// Syntax, keys and axes are checked when the script is read; an object path when its event is
// due, as objects appear with the levels: an unknown one is an error line naming the file and
// line, and the script goes on.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace Quarn::App {

// "FILE:LINE: what is wrong".
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputScript {
public:
    // Throws InputScriptError naming the file and line.
    static InputScript Parse(std::string_view text, const std::string& fileName);
    static InputScript Load(const std::filesystem::path& file);

    // Injects what is due in this frame; called at the start of the world's input step.
    void Play();
    // Whether every event has been played out.
    bool Finished() const;

    // The frames a drag takes to move from its first point to its second.
    static constexpr int kDragMoves = 4;

private:
    struct Target {
        bool isPoint = false;
        Engine::Vector2 point;
        std::string path;
    };
    enum class Action { Click, Press, Release, Drag, KeyDown, KeyUp, Axis };
    struct Event {
        int line = 0;
        bool atTime = false;
        long long frame = 0;
        double time = 0;
        Action action = Action::Click;
        Target from, to;
        std::string name;  // key or axis
        float value = 0;
    };
    struct Drag {
        Engine::Vector2 from, to;
        int moves = 0;  // done so far
    };

    bool Resolve(const Event& e, const Target& target, Engine::Vector2& point) const;
    void Start(const Event& e);

    // Orders the events by when they are due, each kind apart, keeping the order of lines
    // among events due at the same moment.
    void SortByDue();

    std::string file_;
    // The events "at frame" and "at time", each sorted by its moment; a frame plays the next
    // ones of each whose moment has come, so an event is looked at once when it is due and
    // never while it waits.
    std::vector<Event> byFrame_, byTime_;
    std::size_t nextFrameEvent_ = 0, nextTimeEvent_ = 0;
    std::vector<const Event*> due_;  // this frame's, in the order of their lines
    std::vector<Drag> drags_;
};

// Plays the script in the first stage of the world's input step, before the devices and the
// pointer take in what it injected.
void InstallInputStep(InputScript& script);

}  // namespace Quarn::App
