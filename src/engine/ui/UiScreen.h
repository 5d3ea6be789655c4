#pragma once
// What a screen or window tells the keyboard and pad navigation. While it is the topmost active
// screen (its canvas the topmost one that takes keys, and the last active screen of that canvas
// in hierarchy order, as windows drawn over it come later), the focus stays among its own
// controls, starting on `firstSelected` (or its first control), and Escape or the pad's B raises
// `onBack`. A window that opens over a screen carries a screen of its own, so the focus moves
// into it and back goes to it first.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

class UiScreen final : public Component {
public:
    EventHook onBack;

    GameObject* firstSelected() const { return firstSelected_.Get(); }
    void SetFirstSelected(GameObject* value) { firstSelected_ = value; }

    // Raises onBack, as Escape would (a back button on the screen may call it too).
    void Back();

    static void Bind(TypeBuilder<UiScreen>& type);

private:
    Handle<GameObject> firstSelected_;
};

}  // namespace Quarn::Engine
