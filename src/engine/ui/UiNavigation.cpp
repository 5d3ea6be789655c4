/*
 * Turns held directions, submit, cancel and the wheel into focus moves and calls on controls and
 * screens. Gather refills the shared lists of candidates and screens and picks the scope on top;
 * First, Start, Nearest, Closest and Focus read what it left, so it must run before them. Process
 * handles one frame: wheel, direction, submit, cancel, and last Validate, which repairs a shown
 * focus. The focus, its scope and the remembered controls are handles that outlive a frame, while
 * the gathered lists hold raw pointers and are refilled before use.
 */
#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameCall.h"
#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScreen.h"
#include "engine/world/Time.h"

namespace Quarn::Engine {

namespace {
Vector2 Centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// How far apart two spans lie, 0 when they overlap.
float Gap(float a0, float a1, float b0, float b1) {
    // Spans 0 to 10 and 14 to 20 give 4; when they overlap both differences are negative or zero
    // and 0 wins.
    return std::max({0.0f, b0 - a1, a0 - b1});
}

// A rectangle's extent along one axis.
struct Span {
    float lo, hi;
};
Span Along(const Rect& r, bool vertical) {
    return vertical ? Span{r.y, r.y + r.height} : Span{r.x, r.x + r.width};
}

// An object counts as below itself, so a control on the screen's own object belongs to that
// screen.
bool Below(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// Whether the pointer could reach it: no group above lets hits through or hides it.
bool Reachable(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled()) continue;
        if (!group->blocksRaycasts() || group->alpha() <= 0) return false;
        if (group->ignoreParentGroups()) break;
    }
    return true;
}
}  // namespace

Selectable* UiNavigation::focused() {
    return focus_.Get();
}

// A rectangle with no area cannot take the focus, as it has no place to move to or from.
bool UiNavigation::IsCandidate(const Selectable* s) {
    if (!s || !s->isActiveAndEnabled() || !s->IsInteractable()) return false;
    const auto* rect = s->gameObject().GetComponent<RectTransform>();
    if (!rect) return false;
    const Rect r = rect->ScreenRect();
    return r.width > 0 && r.height > 0 && Reachable(s->gameObject());
}

// The walk visits parents before children, so candidates_ ends up in hierarchy order, which First
// relies on, and the last entry of screens_ is the latest screen. An inactive object cuts off its
// whole subtree.
void UiNavigation::Collect(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.Components()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && IsCandidate(s))
            candidates_.push_back({s, s->gameObject().GetComponent<RectTransform>()->ScreenRect()});
        else if (auto* screen = dynamic_cast<UiScreen*>(c.get()))
            screens_.push_back(screen);
    }
    for (Transform* child : object.transform().Children()) Collect(child->gameObject());
}

void UiNavigation::Gather() {
    canvases_.clear();
    candidates_.clear();
    screens_.clear();
    gatheredScope_ = nullptr;
    gatheredScreen_ = nullptr;
    UiLayout::UpdateIfChanged();
    for (std::size_t i = 0; i < UiLayout::CanvasCount(); ++i) {
        Canvas* canvas = UiLayout::CanvasAt(i);
        if (!canvas || !canvas->isActiveAndEnabled() || !canvas->navigation()) continue;
        canvases_.push_back(
            {&canvas->gameObject(), canvas->sortingOrder(), UiLayout::CanvasPlace(i)});
    }
    // Topmost first: the highest order, of equal ones the later.
    auto above = [](const CanvasRef& a, const CanvasRef& b) {
        return a.order > b.order || (a.order == b.order && a.place > b.place);
    };
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && above(canvases_[j], canvases_[j - 1]); --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    for (const CanvasRef& canvas : canvases_) {
        Collect(*canvas.object);
        // A canvas with neither controls nor screens is passed over. One with a screen but no
        // controls ends the search, so the focus does not fall through to a canvas beneath it.
        if (candidates_.empty() && screens_.empty()) continue;
        gatheredScope_ = canvas.object;
        // This stands when no screen holds a control, so that Cancel still has a screen to go back
        // through.
        if (!screens_.empty()) gatheredScreen_ = screens_.back();
        // The focus keeps to the last screen that holds a control.
        for (auto s = screens_.rbegin(); s != screens_.rend(); ++s) {
            const GameObject& root = (*s)->gameObject();
            if (std::none_of(candidates_.begin(), candidates_.end(), [&](const Candidate& c) {
                    return Below(c.selectable->gameObject(), root);
                }))
                continue;
            // Controls outside the chosen screen are dropped, which keeps moves from leaving it.
            // With screens S1 and S2 in that order and controls only in S1, the loop skips S2 and
            // S1 becomes both the scope and the screen.
            std::erase_if(candidates_, [&](const Candidate& c) {
                return !Below(c.selectable->gameObject(), root);
            });
            gatheredScope_ = &(*s)->gameObject();
            gatheredScreen_ = *s;
            break;
        }
        return;
    }
}

UiScreen* UiNavigation::TopScreen() {
    Gather();
    return gatheredScreen_;
}

Selectable* UiNavigation::First() {
    if (candidates_.empty()) return nullptr;
    if (gatheredScreen_) {
        // The screen's preferred control counts only if it is a candidate now; otherwise the first
        // in hierarchy order is taken.
        if (GameObject* first = gatheredScreen_->firstSelected()) {
            for (const Candidate& c : candidates_)
                if (&c.selectable->gameObject() == first) return c.selectable;
        }
    }
    return candidates_.front().selectable;
}

Selectable* UiNavigation::Nearest(const Rect& from, MoveDirection direction,
                                  const Selectable* not_) {
    const Vector2 fc = Centre(from);
    const bool vertical = direction == MoveDirection::Up || direction == MoveDirection::Down;
    const bool forward = direction == MoveDirection::Right || direction == MoveDirection::Up;
    Selectable* best = nullptr;
    float bestScore = 0, bestDistance = 0;
    for (const Candidate& c : candidates_) {
        if (c.selectable == not_) continue;
        const Rect& r = c.rect;
        const Vector2 cc = Centre(r);
        // Along the move's axis: how far the control's centre lies ahead, and the gap between
        // the two rectangles' facing edges; across it, how far apart they stand.
        const Span f = Along(from, vertical), t = Along(r, vertical);
        const Span fs = Along(from, !vertical), ts = Along(r, !vertical);
        // The distance between centres along the axis: from 0 to 10 and 30 to 40 it is 70/2 - 10/2
        // = 30, while the gap between the facing edges is 20.
        const float ahead = (t.lo + t.hi - f.lo - f.hi) / 2;
        const float beyond = forward ? ahead : -ahead;
        const float gap = forward ? t.lo - f.hi : f.lo - t.hi;
        const float side = Gap(fs.lo, fs.hi, ts.lo, ts.hi);
        // Less than half a pixel ahead does not count as lying in that direction, so controls
        // level with this one are left out.
        if (beyond < 0.5f) continue;
        // A control in line beats one off to the side that is a little nearer.
        const float score = std::max(0.0f, gap) + 3 * side;
        const float distance = (cc - fc).Magnitude();
        if (!best || score < bestScore || (score == bestScore && distance < bestDistance)) {
            best = c.selectable;
            bestScore = score;
            bestDistance = distance;
        }
    }
    return best;
}

Selectable* UiNavigation::Closest(const Rect& from) {
    Selectable* best = nullptr;
    float bestDistance = 0;
    for (const Candidate& c : candidates_) {
        const float d = (Centre(c.rect) - Centre(from)).Magnitude();
        if (!best || d < bestDistance) {
            best = c.selectable;
            bestDistance = d;
        }
    }
    return best;
}

Selectable* UiNavigation::Start() {
    Selectable* back = RememberedFor(gatheredScope_);
    return back ? back : First();
}

// The remembered control is returned only while it is still a candidate. Remember keeps one entry
// per scope, so the search ends at the first match.
Selectable* UiNavigation::RememberedFor(const GameObject* scope) {
    for (const Remembered& r : remembered_) {
        if (r.scope.Get() != scope) continue;
        Selectable* s = r.focus.Get();
        for (const Candidate& c : candidates_)
            if (c.selectable == s) return s;
        return nullptr;
    }
    return nullptr;
}

void UiNavigation::Remember(GameObject* scope, Selectable* s) {
    if (!scope || !s) return;
    if (remembered_.capacity() == 0) remembered_.reserve(kRemembered);
    for (Remembered& r : remembered_) {
        if (r.scope.Get() == scope) {
            r.focus = s;
            return;
        }
    }
    // Screens gone free their places first, then the oldest goes.
    std::erase_if(remembered_, [](const Remembered& r) { return r.scope.Get() == nullptr; });
    // Updating a scope's entry leaves it in place, so the oldest is the one first added, not the
    // one least recently used. With 16 live scopes stored, a 17th pushes out the front one.
    if (remembered_.size() == kRemembered) remembered_.erase(remembered_.begin());
    remembered_.push_back({scope, s});
}

// Gather must have run, since the new scope and the remembered entry come from gatheredScope_.
// Null clears the focus but keeps the remembered control and lastRect_.
void UiNavigation::Focus(Selectable* s) {
    focus_ = s;
    scope_ = gatheredScope_;
    Remember(gatheredScope_, s);
    if (!s) return;
    const auto* rect = s->gameObject().GetComponent<RectTransform>();
    if (shown_ && rect) {
        // Every scroll view around it, the nearest first.
        for (Transform* t = s->transform().parent(); t; t = t->parent())
            if (auto* view = t->gameObject().GetComponent<ScrollView>();
                view && view->isActiveAndEnabled())
                view->ScrollIntoView(*rect);
    }
    // Validate measures from this place once the control itself is gone.
    if (rect) lastRect_ = rect->ScreenRect();
}

void UiNavigation::Select(Selectable* selectable, bool show) {
    Gather();
    if (show) shown_ = true;
    Focus(selectable);
}

// Only the focus handle changes here; scope_ and lastRect_ catch up in Focus or Validate.
void UiNavigation::PointerEntered(Selectable& selectable) {
    if (selectable.IsInteractable()) focus_ = &selectable;
}

Selectable* UiNavigation::Acting() {
    Gather();
    if (candidates_.empty()) return nullptr;
    Selectable* f = focus_.Get();
    // The pointer may have left the focus on a control outside the current scope; it is then
    // treated as no focus, and Start picks a new one.
    if (f && std::none_of(candidates_.begin(), candidates_.end(),
                          [f](const Candidate& c) { return c.selectable == f; }))
        f = nullptr;
    if (!shown_ || !f) {
        shown_ = true;
        Focus(f ? f : Start());
        return nullptr;
    }
    return f;
}

void UiNavigation::Move(MoveDirection direction) {
    Selectable* f = Acting();
    if (!f) return;
    bool taken = false;
    GameCall(*f, "OnMove", [&] { taken = f->OnMove(direction); });
    if (taken) {
        // The control stays focused, but focusing it again scrolls it back into view and refreshes
        // lastRect_.
        Focus(f);
        return;
    }
    const Rect from = f->gameObject().GetComponent<RectTransform>()->ScreenRect();
    // With nothing in that direction the focus stays where it is; it does not wrap round.
    if (Selectable* next = Nearest(from, direction, f)) Focus(next);
}

void UiNavigation::Submit() {
    Selectable* f = Acting();
    if (!f) return;
    GameCall(*f, "OnSubmit", [f] { f->OnSubmit(); });
}

// Unlike Submit, this needs no shown focus. TopScreen gathers again, so it sees what a submit in
// the same frame changed.
void UiNavigation::Cancel() {
    if (UiScreen* screen = TopScreen()) GameCall(*screen, "onBack", [screen] { screen->Back(); });
}

void UiNavigation::Validate() {
    Gather();
    Selectable* f = focus_.Get();
    for (const Candidate& c : candidates_) {
        if (c.selectable != f) continue;
        lastRect_ = c.rect;
        scope_ = gatheredScope_;
        return;
    }
    // shown_ stays set, so when controls appear again a later frame gives them the focus.
    if (candidates_.empty()) {
        focus_ = nullptr;
        return;
    }
    // On the same screen it goes to the nearest control left; a screen that comes on top takes
    // it to the control it had, or to its first.
    if (gatheredScope_ == scope_.Get()) {
        Focus(Closest(lastRect_));
        return;
    }
    Focus(Start());
}

// Climbs from the hovered object to the nearest active scroll view. That one takes the steps and
// the climb ends, so outer views do not scroll as well.
void UiNavigation::Wheel(float steps) {
    for (GameObject* at = PointerInput::Hovered(kMousePointerId); at;) {
        if (auto* view = at->GetComponent<ScrollView>(); view && view->isActiveAndEnabled()) {
            GameCall(*view, "Scroll", [view, steps] { view->Scroll(steps); });
            return;
        }
        Transform* up = at->transform().parent();
        at = up ? &up->gameObject() : nullptr;
    }
}

void UiNavigation::Process() {
    const NavigationInput in = source_ ? source_() : NavigationInput{};
    if (in.wheel != 0) Wheel(in.wheel);
    int direction = -1;
    const Vector2 d = in.direction;
    // The larger axis decides and an exact diagonal counts as vertical: (0.6, 0.6) is Up. At the
    // default threshold of 0.5, (0.3, 0.4) is no direction.
    if (std::max(std::abs(d.x), std::abs(d.y)) >= stickThreshold) {
        if (std::abs(d.x) > std::abs(d.y))
            direction = static_cast<int>(d.x < 0 ? MoveDirection::Left : MoveDirection::Right);
        else
            direction = static_cast<int>(d.y > 0 ? MoveDirection::Up : MoveDirection::Down);
    }
    // A new direction acts at once and restarts the timing; letting go stores -1, so pressing the
    // same direction again is a fresh press.
    if (direction != held_) {
        held_ = direction;
        heldFor_ = 0;
        nextRepeat_ = repeatDelay;
        if (direction >= 0) Move(static_cast<MoveDirection>(direction));
    } else if (direction >= 0) {
        heldFor_ += Time::unscaledDeltaTime();
        if (heldFor_ >= nextRepeat_) {
            // The next time is counted from the schedule, not from now, so frame lengths do not
            // add drift: by default moves fall due at 0, 0.4, 0.52 and 0.64 seconds. A long frame
            // still makes one move at most.
            nextRepeat_ += repeatInterval;
            Move(static_cast<MoveDirection>(direction));
        }
    }
    if (in.submit) Submit();
    if (in.cancel) Cancel();
    // Runs last so that a control or screen that went away through the calls above is replaced in
    // the same frame. A hidden focus is checked by Acting at the next key.
    if (shown_) Validate();
}

// The installed source and the repeat settings stay as they are, and the gathered lists are left
// for the next Gather to refill.
void UiNavigation::Reset() {
    remembered_.clear();
    focus_ = nullptr;
    scope_ = nullptr;
    shown_ = false;
    held_ = -1;
    heldFor_ = nextRepeat_ = 0;
}

}  // namespace Quarn::Engine
