/*
 * Turns a number into one visible object out of an array. Both setters and both adders end in
 * SetValue(int), which stores the clamped value, scales it onto the array's indices and switches
 * the objects. Start takes the same path with the scene's value, so what is shown agrees with it
 * from the beginning.
 */
#include "ui/RefGameObjectArray.h"

#include <algorithm>
#include <cmath>

#include "motion/MathFloat.h"

namespace Quarn {

void RefGameObjectArray::SetValue(int value) {
    // std::clamp requires its low bound not to exceed the high one, so the bounds are ordered
    // first and may be given in reverse.
    valueCurrent = std::clamp(value, std::min(valueMin, valueMax), std::max(valueMin, valueMax));
    const int count = refGameObject ? refGameObject.Length() : 0;
    if (count == 0) return;  // nothing to show
    float mapped =
        MathFloat::Normalize(0, static_cast<float>(count - 1), static_cast<float>(valueMin),
                             static_cast<float>(valueMax), static_cast<float>(valueCurrent));
    // With bounds 0 to 10 and 2 objects, a value of 5 maps to 0.5, which rounds to the even index
    // 0.
    valueNormal_ = std::clamp(static_cast<int>(std::nearbyint(mapped)), 0, count - 1);
    // Hiding comes before showing, so an object listed twice still ends up visible.
    for (int i = 0; i < count; ++i) {
        if (auto& g = refGameObject[i]) g->SetActive(false);
    }
    if (auto& shown = refGameObject[valueNormal_]) shown->SetActive(true);
}

void RefGameObjectArray::SetValue(float value) {
    SetValue(static_cast<int>(std::trunc(value)));
}

void RefGameObjectArray::AddValue(int value) {
    // Starts from the clamped value, so overshoot is forgotten: at a maximum of 10, adding 5 and
    // then -1 gives 9.
    SetValue(valueCurrent + value);
}

void RefGameObjectArray::AddValue(float value) {
    AddValue(static_cast<int>(std::trunc(value)));
}

void RefGameObjectArray::Start() {
    SetValue(valueCurrent);
}

void RefGameObjectArray::Bind(Engine::TypeBuilder<RefGameObjectArray>& type) {
    type.Field("valueMin", &RefGameObjectArray::valueMin)
        .Field("valueMax", &RefGameObjectArray::valueMax)
        .Field("valueCurrent", &RefGameObjectArray::valueCurrent)
        .Field("refGameObject", &RefGameObjectArray::refGameObject)
        .Method("SetValue",
                static_cast<void (RefGameObjectArray::*)(int)>(&RefGameObjectArray::SetValue))
        .Method("SetValueFloat",
                static_cast<void (RefGameObjectArray::*)(float)>(&RefGameObjectArray::SetValue))
        .Method("AddValue",
                static_cast<void (RefGameObjectArray::*)(int)>(&RefGameObjectArray::AddValue))
        .Method("AddValueFloat",
                static_cast<void (RefGameObjectArray::*)(float)>(&RefGameObjectArray::AddValue));
}

namespace {
const Engine::Registered<RefGameObjectArray> registered("RefGameObjectArray");
}

}  // namespace Quarn
