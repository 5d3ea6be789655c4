#pragma once
// A counter with events at its lower and upper marks. Only exact landings fire: a count that
// jumps past a mark fires nothing. The count survives disabling; only AddCount changes it.
#include "core/xEvent.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class OnCount : public Engine::Component {
public:
    int valueMin = 0;
    int valueMax = 1;
    int valueCurrent = 0;
    EventHook onMin;
    EventHook onMax;

    // A step of 0 or less that lands on valueMin fires onMin; a step of 0 or more that lands on
    // valueMax fires onMax (0 fires onMin first when both marks are equal).
    void AddCount(int value);
    // AddCount(0): a count already on a mark fires it, so the defaults fire onMin here.
    void Awake() override { AddCount(0); }

    static void Bind(Engine::TypeBuilder<OnCount>& type);
};

}  // namespace Quarn
