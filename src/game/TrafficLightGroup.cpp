/*
 * Steps through the states by switching them all off and then one on, so each step also clears a
 * mix of active states left by the scene.
 */
#include "game/TrafficLightGroup.h"

#include "engine/platform/Log.h"

namespace Quarn::xCommon {

void TrafficLightGroup::AllowNext() {
    const int count = refs.Length();
    if (count == 0) {
        if (!warnedEmpty_)
            Engine::Debug::LogError("TrafficLightGroup: no states (refs) on " + gameObject().name);
        warnedEmpty_ = true;
        return;
    }
    // An empty handle is skipped but still takes its turn: no state shows while the index rests on
    // it.
    for (int i = 0; i < count; ++i)
        if (Engine::GameObject* state = refs[i].Get()) state->SetActive(false);
    valueCurrent = (valueCurrent + 1) % count;
    if (Engine::GameObject* state = refs[valueCurrent].Get()) state->SetActive(true);
}

void TrafficLightGroup::Bind(Engine::TypeBuilder<TrafficLightGroup>& type) {
    type.Field("refs", &TrafficLightGroup::refs).Method("AllowNext", &TrafficLightGroup::AllowNext);
}

namespace {
const Engine::Registered<TrafficLightGroup> registered("TrafficLightGroup");
}

}  // namespace Quarn::xCommon
