/*
 * Moves a count by signed steps and raises an event when a step lands on a mark.
 */
#include "motion/OnCount.h"

namespace Quarn {

namespace {
const Engine::Registered<OnCount> registered("OnCount");
}

void OnCount::Bind(Engine::TypeBuilder<OnCount>& type) {
    type.Field("valueMin", &OnCount::valueMin)
        .Field("valueMax", &OnCount::valueMax)
        .Field("valueCurrent", &OnCount::valueCurrent)
        .Field("onMin", &OnCount::onMin)
        .Field("onMax", &OnCount::onMax)
        .Method("AddCount", &OnCount::AddCount);
}

void OnCount::AddCount(int value) {
    valueCurrent += value;
    if (value <= 0 && valueCurrent == valueMin) {
        onMin.Raise();
        return;
    }
    // Falling onto the upper mark is silent: with marks 0 and 5, a step from 7 to 5 raises
    // nothing.
    if (value < 0) return;
    if (valueCurrent == valueMax) onMax.Raise();
}

}  // namespace Quarn
