#pragma once
// A traffic light's states (say red and green), one active at a time; AllowNext, called from a
// timer in the scene, moves on to the next state and wraps round. Each state's object carries
// its lit lamps and what belongs to it, such as the red state's stop lines.
#include <cstdint>

#include "common/Array.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::xCommon {

class TrafficLightGroup : public Engine::Component {
public:
    Array<Engine::Handle<Engine::GameObject>> refs;  // the states

    // With three states the order is 1, 2, 0, 1, ...; until the first call the scene's initial
    // states stand. A group with no states does nothing but say so once.
    void AllowNext();

    std::int32_t ValueCurrent() const { return valueCurrent; }

    static void Bind(Engine::TypeBuilder<TrafficLightGroup>& type);

private:
    std::int32_t valueCurrent = 0;
    bool warnedEmpty_ = false;
};

}  // namespace Quarn::xCommon
