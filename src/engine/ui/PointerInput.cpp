/*
 * Turns raw pointer actions into the pointer events that UI components hear. Inject queues
 * actions, the world's input step runs Process once it is installed, and Apply takes them in
 * order: it finds the graphic under the position, updates that pointer's record and passes it to
 * Hover, Drag and Released. The record keeps handles to the objects that took the hover, press,
 * click and drag, so later events reach those objects wherever the pointer is. Install must run
 * before an action is queued, since it clears what a former world left in the queue.
 */
#include "engine/ui/PointerInput.h"

#include "engine/object/GameCall.h"
#include "engine/object/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiNavigation.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

float PointerInput::dragThreshold = 10;

namespace {
template <class I>
bool Hears(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    }
    return false;
}

// The object itself or its nearest ancestor with a component that hears I.
template <class... I>
GameObject* Listener(GameObject* from) {
    // With several kinds, the first object that hears any of them wins, so a component with just
    // an exit handler still counts as hovered.
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        if ((Hears<I>(t->gameObject()) || ...)) return &t->gameObject();
    }
    return nullptr;
}

// Calls every component of the object that hears I; by index, as a handler may add components.
template <class I, class F>
void Send(GameObject* object, const char* step, F call) {
    if (!object) return;
    const auto& components = object->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        auto* handler = dynamic_cast<I*>(c);
        if (!handler || !c->isActiveAndEnabled()) continue;
        GameCall(*c, step, [&] { call(*handler); });
    }
}
}  // namespace

void PointerInput::Install() {
    World& world = World::Get();
    // The world's reset empties its slots; the step goes back in with the next action or canvas,
    // and what the pointers held belonged to the world that is gone.
    auto& step = world.inputSteps[World::kPointerInput];
    if (step) return;
    step = [] {
        PointerInput::Process();
        UiNavigation::Process();
    };
    queue_.clear();
    pointers_.clear();
    UiNavigation::Reset();
}

void PointerInput::Inject(PointerAction action, int pointerId, Vector2 position) {
    Install();
    if (queue_.capacity() == 0) {
        queue_.reserve(64);
        working_.reserve(64);
    }
    queue_.push_back({action, pointerId, position});
}

void PointerInput::Process() {
    UiLayout::UpdateIfChanged();
    // Actions injected while these are handled wait for the next frame.
    working_.swap(queue_);
    for (const Action& a : working_) Apply(a);
    working_.clear();
}

PointerInput::Pointer& PointerInput::Find(int pointerId) {
    for (Pointer& p : pointers_) {
        if (p.id == pointerId) return p;
    }
    // Adding a pointer may move the others in memory, so the returned reference must not be kept
    // past the current action.
    if (pointers_.capacity() == 0) pointers_.reserve(8);
    Pointer& p = pointers_.emplace_back();
    p.id = pointerId;
    p.data.pointerId = pointerId;
    return p;
}

bool PointerInput::IsDown(int pointerId) {
    for (const Pointer& p : pointers_) {
        if (p.id == pointerId) return p.down;
    }
    return false;
}

GameObject* PointerInput::Hovered(int pointerId) {
    for (const Pointer& p : pointers_) {
        if (p.id == pointerId) return p.hit.Get();
    }
    return nullptr;
}

// The event data holds plain pointers; they are taken afresh from the handles before events go
// out.
void PointerInput::Fill(Pointer& p) {
    p.data.pointerCurrentRaycast = p.hit.Get();
    p.data.pointerPress = p.press.Get();
    p.data.pointerDrag = p.drag.Get();
}

void PointerInput::Hover(Pointer& p, GameObject* hit) {
    GameObject* target = Listener<IPointerEnterHandler, IPointerExitHandler>(hit);
    GameObject* old = p.hover.Get();
    if (target == old) return;
    p.hover = target;
    Fill(p);
    Send<IPointerExitHandler>(old, "OnPointerExit",
                              [&p](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    Send<IPointerEnterHandler>(target, "OnPointerEnter",
                               [&p](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void PointerInput::Drag(Pointer& p) {
    GameObject* drag = p.drag.Get();
    if (!p.down || !drag) return;
    if (!p.data.dragging) {
        // Measured from the press, not from the last move: with a threshold of 10 and a press at
        // (100, 100), a move to (106, 107) is about 9.2 pixels away and waits, while (106, 108) is
        // exactly 10 and starts the drag.
        if ((p.data.position - p.data.pressPosition).Magnitude() < dragThreshold) return;
        p.data.dragging = true;
        Fill(p);
        Send<IBeginDragHandler>(drag, "OnBeginDrag",
                                [&p](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        // A drag taken by another object than the press releases the press, and ends the click.
        GameObject* press = p.press.Get();
        if (press && press != drag) {
            Send<IPointerUpHandler>(press, "OnPointerUp",
                                    [&p](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.press = nullptr;
        }
        // An object that hears both clicks and drags can still be clicked at the end of its drag.
        if (p.click.Get() != drag) p.eligibleForClick = false;
    }
    Fill(p);
    Send<IDragHandler>(p.drag.Get(), "OnDrag", [&p](IDragHandler& h) { h.OnDrag(p.data); });
}

void PointerInput::Released(Pointer& p, GameObject* hit) {
    Fill(p);
    Send<IPointerUpHandler>(p.press.Get(), "OnPointerUp",
                            [&p](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    GameObject* click = p.click.Get();
    // The press and the release may hit different children, as long as both lead to the same click
    // listener: pressing a button's label and letting go on its background is a click.
    if (p.eligibleForClick && click && Listener<IPointerClickHandler>(hit) == click) {
        Send<IPointerClickHandler>(click, "OnPointerClick",
                                   [&p](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    if (p.data.dragging) {
        Send<IEndDragHandler>(p.drag.Get(), "OnEndDrag",
                              [&p](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    }
    p.down = p.eligibleForClick = p.data.dragging = false;
    p.press = p.click = p.drag = nullptr;
    Fill(p);
}

void PointerInput::Apply(const Action& a) {
    Graphic* graphic = UiLayout::Raycast(a.position);
    GameObject* hit = graphic ? &graphic->gameObject() : nullptr;
    Pointer& p = Find(a.pointerId);
    p.data.delta = a.position - p.data.position;
    p.data.position = a.position;
    // The pointer in use hides the keyboard's focus.
    if (a.action == PointerAction::Down || !(p.data.delta == Vector2{}))
        UiNavigation::PointerUsed();
    p.hit = hit;
    switch (a.action) {
        case PointerAction::Down: {
            // A second press without a release ends the first one.
            if (p.down) Released(p, hit);
            Hover(p, hit);
            p.down = p.eligibleForClick = true;
            p.data.delta = {};
            p.data.pressPosition = a.position;
            // Found before OnPointerDown goes out, because that handler can change the tree. A
            // press on the dropdown's blocker closes the list, and the click found here is not the
            // dropdown's, so the release does not open it again.
            p.click = Listener<IPointerClickHandler>(hit);
            p.drag = Listener<IDragHandler>(hit);
            GameObject* press = Listener<IPointerDownHandler>(hit);
            p.press = press;
            Fill(p);
            Send<IPointerDownHandler>(press, "OnPointerDown",
                                      [&p](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
            // With nobody to hear the press, the click's object counts as pressed, and gets the
            // release if it hears that.
            if (!press) p.press = p.click;
            break;
        }
        case PointerAction::Move:
            Hover(p, hit);
            Drag(p);
            break;
        case PointerAction::Up:
            Hover(p, hit);
            if (p.down) {
                // A release at a new place first counts as a move, so it can begin a drag that
                // Released then ends.
                if (!(p.data.delta == Vector2{})) Drag(p);
                Released(p, hit);
            }
            // A lifted finger is over nothing, whereas the mouse goes on hovering where it is.
            if (p.id != kMousePointerId) {
                p.hit = nullptr;
                Hover(p, nullptr);
            }
            break;
    }
}

}  // namespace Quarn::Engine
