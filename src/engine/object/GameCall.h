#pragma once
// Calls into game code. Whatever a step, a delayed call, a call by name, a routine body or a
// hook call throws is reported as one exception line naming the type, the step and the object
// ("MnSave.Awake on 'Managers': disk full"), and the caller goes on with its next call: one
// faulty component costs its neighbours no step and the frame none of its parts.
#include <string_view>

#include "engine/object/Object.h"

namespace Quarn::Engine {

// Reports the exception being handled (call it only from a catch block), thrown by `step` of
// the object behind `target`.
void ReportGameFault(ObjectId target, std::string_view step);

template <class F>
void GameCall(const Object& target, std::string_view step, F&& call) {
    // By id: the call may have destroyed its own target.
    const ObjectId id = target.Id();
    try {
        call();
    } catch (...) {
        ReportGameFault(id, step);
    }
}

}  // namespace Quarn::Engine
