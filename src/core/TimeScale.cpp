/*
 * Forwards the value from a scene hook unchanged to the engine-wide time scale, keeping no copy of
 * its own.
 */
#include "core/TimeScale.h"

#include "engine/world/Time.h"

namespace Quarn::Tool {

void TimeScale::Set(float value) {
    Engine::Time::SetTimeScale(value);
}

void TimeScale::Bind(Engine::TypeBuilder<TimeScale>& type) {
    type.Method("Set", &TimeScale::Set);
}

namespace {
const Engine::Registered<TimeScale> registered("TimeScale");
}

}  // namespace Quarn::Tool
