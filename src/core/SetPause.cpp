/*
 * Hands the flag from a scene hook straight to MnTime::SetPause; the component keeps no pause
 * state itself.
 */
#include "core/SetPause.h"

#include "core/MnTime.h"

namespace Quarn::Tool {

void SetPause::Set(bool value) {
    MnTime::SetPause(value);
}

void SetPause::Bind(Engine::TypeBuilder<SetPause>& type) {
    type.Method("Set", &SetPause::Set);
}

namespace {
const Engine::Registered<SetPause> registered("SetPause");
}

}  // namespace Quarn::Tool
