#pragma once
// Keyboard and pad navigation over the controls of every screen, with no wiring of its own: the
// arrows (or a pad's d-pad and left stick) move a focus between the interactable, active controls
// of the topmost canvas that has any, to the nearest one in that direction by their rectangles;
// Enter (pad A) presses the focused control as a click would; Escape (pad B) goes back through the
// topmost screen's hook (UiScreen). A focused control may take a direction itself (a slider takes
// left and right). Held directions repeat.
//
// The focus is shown once a key is used and hidden while the mouse is: the pointer over a
// control moves the hidden focus there, so the next key shows it where the mouse was. The first
// key shows the focus on the screen's first control without acting. A focused control that goes
// inactive hands the focus to the nearest other one; a new screen on top (a window opening) takes
// it to its own first control, and a screen that comes back on top (the window closed) gets back
// the control it had focused. A canvas may leave its keys to itself (Canvas.navigation).
//
// The keys reach it through a source that a layer above the engine's UI installs (the engine's
// input); tests may call Move, Submit and Cancel directly. It runs in the pointer's stage of the
// input step, after the pointer's events.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"

namespace Quarn::Engine {

class Canvas;
class Selectable;
class UiScreen;

enum class MoveDirection { Left, Up, Right, Down };

// What the keys and pads ask of the UI this frame.
struct NavigationInput {
    Vector2 direction{};  // held; each axis -1..1, up positive
    bool submit = false;  // pressed this frame
    bool cancel = false;
    float wheel = 0;  // the mouse wheel's steps, up positive
};

class UiNavigation {
public:
    using Source = NavigationInput (*)();
    static void SetSource(Source source) { source_ = source; }

    static void Move(MoveDirection direction);
    static void Submit();
    static void Cancel();

    // The focused control (shown or not), and the one shown, or null.
    static Selectable* focused();
    static bool focusShown() { return shown_; }
    static Selectable* shownFocus() { return shown_ ? focused() : nullptr; }
    // Moves the focus (a dropdown's list does this); a shown focus scrolls into view.
    static void Select(Selectable* selectable, bool show);

    // The pointer's hooks: a move or press hides the focus, entering a control moves it there.
    static void PointerUsed() { shown_ = false; }
    static void PointerEntered(Selectable& selectable);

    // The topmost active screen, whose hook back runs.
    static UiScreen* TopScreen();

    // Run by the pointer's stage each frame.
    static void Process();
    // A fresh world: nothing focused, no key held.
    static void Reset();

    // Seconds a held direction waits before it repeats, and between repeats (real time).
    static inline float repeatDelay = 0.4f;
    static inline float repeatInterval = 0.12f;
    // How far a stick must lean to count as a direction.
    static inline float stickThreshold = 0.5f;

private:
    struct Candidate {
        Selectable* selectable;
        Rect rect;
    };
    struct CanvasRef {
        GameObject* object;
        int order;
        int place;  // in hierarchy order
    };

    // The controls the focus may take now, and what they belong to.
    static void Gather();
    static void Collect(GameObject& object);
    static bool IsCandidate(const Selectable* s);
    static Selectable* First();
    // Where the focus starts on the screen on top: the control it had, or its first.
    static Selectable* Start();
    // The focused control that a key acts on; none when this key only shows the focus (the
    // first key, or the first after the focus was lost), on that control or the screen's first.
    static Selectable* Acting();
    static Selectable* RememberedFor(const GameObject* scope);
    static void Remember(GameObject* scope, Selectable* s);
    static Selectable* Nearest(const Rect& from, MoveDirection direction, const Selectable* not_);
    static Selectable* Closest(const Rect& from);
    static void Focus(Selectable* s);
    static void Validate();
    static void Wheel(float steps);

    static inline Source source_ = nullptr;
    static inline Handle<Selectable> focus_;
    static inline bool shown_ = false;
    static inline Rect lastRect_{};
    static inline Handle<GameObject> scope_;  // the screen or canvas the focus was in
    static inline int held_ = -1;             // the direction held, or -1
    static inline float heldFor_ = 0, nextRepeat_ = 0;

    // The control each screen last had focused.
    struct Remembered {
        Handle<GameObject> scope;
        Handle<Selectable> focus;
    };
    static constexpr std::size_t kRemembered = 16;
    static inline std::vector<Remembered> remembered_;

    static inline std::vector<CanvasRef> canvases_;
    static inline std::vector<Candidate> candidates_;
    static inline std::vector<UiScreen*> screens_;
    static inline GameObject* gatheredScope_ = nullptr;
    static inline UiScreen* gatheredScreen_ = nullptr;
};

}  // namespace Quarn::Engine
