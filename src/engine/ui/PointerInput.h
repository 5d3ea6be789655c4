#pragma once
// The one way pointer input enters the UI: the window client (mouse and touch), scripted input,
// headless runs and tests all inject pointer actions here. They are queued and handled in the
// world's input step, in the order injected, after the layout is brought up to date:
//
//   down  the press goes to the object under the pointer that hears presses; the click and
//         drag objects are picked from the same place;
//   move  enter and exit as the object under the pointer changes; with the pointer down and
//         moved at least the drag threshold from the press, begin-drag, then a drag each move;
//   up    release to the object that took the press; a click when the pointer is still over
//         the object that would take it and no drag took the press away; end-drag.
//
// A touch (pointer 0 and up) leaves when it is lifted; the mouse stays where it is.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Engine {

enum class PointerAction { Down, Up, Move };

class PointerInput {
public:
    static void Inject(PointerAction action, int pointerId, Vector2 position);
    static void Down(int pointerId, Vector2 position) {
        Inject(PointerAction::Down, pointerId, position);
    }
    static void Up(int pointerId, Vector2 position) {
        Inject(PointerAction::Up, pointerId, position);
    }
    static void Move(int pointerId, Vector2 position) {
        Inject(PointerAction::Move, pointerId, position);
    }
    // A press and release in one place.
    static void Click(int pointerId, Vector2 position) {
        Down(pointerId, position);
        Up(pointerId, position);
    }

    // The world's input step; installs itself in the world when the first action is injected or
    // the first canvas wakes.
    static void Process();
    static void Install();

    // Pixels a pressed pointer must move before a drag begins.
    static float dragThreshold;

    // Whether the pointer is down, and the object under it as of its last action.
    static bool IsDown(int pointerId);
    static GameObject* Hovered(int pointerId);

private:
    struct Action {
        PointerAction action;
        int pointerId;
        Vector2 position;
    };
    struct Pointer {
        int id = 0;
        bool down = false;
        bool eligibleForClick = false;
        PointerEventData data;
        Handle<GameObject> hit, hover, press, click, drag;
    };

    static Pointer& Find(int pointerId);
    static void Apply(const Action& action);
    static void Drag(Pointer& p);
    static void Hover(Pointer& p, GameObject* hit);
    static void Released(Pointer& p, GameObject* hit);
    static void Fill(Pointer& p);

    static inline std::vector<Action> queue_;
    static inline std::vector<Action> working_;
    static inline std::vector<Pointer> pointers_;
};

}  // namespace Quarn::Engine
