#pragma once
// A car's lamps lit as its lights are: the head lamps with either beam (and the spot lights of
// `beams` with them), the tail lamps with either beam, the brake lamps while it brakes, the
// reverse lamps in reverse, and each side's indicators in the lit half of their blink. A lit lamp
// glows in its own colour, `glow` times over ("_EmissionColor" on its renderer's own copy of
// its material); an unlit one does not glow. The materials change only when a lamp does.
#include <cstdint>

#include "engine/containers/Array.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Vehicle {

class Vehicle;

class VehicleLamps final : public Engine::Component {
public:
    // Each names an object whose renderer draws those lamps; any may be empty.
    Engine::Handle<Engine::GameObject> head, tail, brake, reverse, indicatorLeft, indicatorRight;
    Engine::Array<Engine::Handle<Engine::GameObject>> beams;  // active while a beam is on
    float glow = 1;

    void Awake() override;
    void LateUpdate() override;

    static void Bind(Engine::TypeBuilder<VehicleLamps>& type);

private:
    Engine::Handle<Vehicle> vehicle_;
    std::uint32_t lit_ = ~0u;  // a bit a lamp, as last shown; none shown yet
};

}  // namespace Quarn::Vehicle
