#pragma once
// The extra-time reward of the result screen's offer: adds seconds, resumes the failed drive
// and restarts the countdown.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class AddExtraTime : public Engine::Component {
public:
    // MnMission.time += value, then MnResultUI.ResumeDrive() (which resumes the outcome, hides
    // the windows, lifts their pause and enables the countdown again).
    void Add(int value);

    static void Bind(Engine::TypeBuilder<AddExtraTime>& type);
};

}  // namespace Quarn::Tarnwick
