/*
 * Carries a car's light state over to the materials of its lamp objects. Awake finds the Vehicle
 * on the same object; LateUpdate polls it, packs six lamp states into bits and compares them with
 * lit_, the set last shown. Only lamps whose bit changed go through Glow, so a frame without a
 * change touches no material. Without a Vehicle, LateUpdate returns at once.
 */
#include "vehicle/VehicleLamps.h"

#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"
#include "engine/render/Renderer.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Vehicle {

using namespace Engine;

namespace {
const Registered<VehicleLamps> registered("VehicleLamps");

// Emission is the material's colour times glow: a red of 0.8 at glow 2 gives 1.6. Black stands for
// off, and also for a material without "_Color". Empty handles, missing renderers and null
// materials are skipped.
void Glow(GameObject* lamps, bool on, float glow) {
    if (!lamps) return;
    auto* renderer = lamps->GetComponent<Renderer>();
    if (!renderer) return;
    for (const auto& material : renderer->materials()) {
        if (!material) continue;
        const Color c =
            on && material->HasProperty("_Color") ? material->color() : Color{0, 0, 0, 1};
        material->SetColor("_EmissionColor", Color{c.r * glow, c.g * glow, c.b * glow, 1});
    }
}
}  // namespace

void VehicleLamps::Awake() {
    vehicle_ = gameObject().GetComponent<Vehicle>();
    if (!vehicle_)
        Debug::LogError("VehicleLamps on \"" + gameObject().name +
                        "\": its object needs a Vehicle");
}

void VehicleLamps::LateUpdate() {
    const Vehicle* car = vehicle_.Get();
    if (!car) return;
    const bool beam = car->lowBeam() || car->highBeam();
    // Entry i here, entry i of `on` and bit i of `lit` are the same lamp, so the orders must
    // match. With a beam on, lit is 3; braking makes it 7, and 3 ^ 7 = 4 repaints the brake lamps
    // alone.
    GameObject* const lamps[] = {head.Get(),    tail.Get(),          brake.Get(),
                                 reverse.Get(), indicatorLeft.Get(), indicatorRight.Get()};
    const bool on[] = {beam,
                       beam,
                       car->brakeLights(),
                       car->reverseLights(),
                       car->indicatorLit(Indicator::Left),
                       car->indicatorLit(Indicator::Right)};
    std::uint32_t lit = 0;
    for (std::uint32_t i = 0; i < 6; ++i) lit |= (on[i] ? 1u : 0u) << i;
    if (lit == lit_) return;
    for (std::uint32_t i = 0; i < 6; ++i)
        if (((lit ^ lit_) >> i) & 1u) Glow(lamps[i], on[i], glow);
    // Bit 0 is the beam state itself, so the spot lights switch exactly when the head lamps do.
    if ((lit ^ lit_) & 1u)
        for (const auto& light : beams)
            if (GameObject* object = light.Get()) object->SetActive(beam);
    lit_ = lit;
}

void VehicleLamps::Bind(TypeBuilder<VehicleLamps>& type) {
    type.Field("head", &VehicleLamps::head)
        .Field("tail", &VehicleLamps::tail)
        .Field("brake", &VehicleLamps::brake)
        .Field("reverse", &VehicleLamps::reverse)
        .Field("indicatorLeft", &VehicleLamps::indicatorLeft)
        .Field("indicatorRight", &VehicleLamps::indicatorRight)
        .Field("beams", &VehicleLamps::beams)
        .Field("glow", &VehicleLamps::glow, Rules::NotNegative);
}

}  // namespace Quarn::Vehicle
