/*
 * Counts and logs cars through a trigger, using a small table that enter events fill and exit
 * events clear, one slot per car with its count of colliders inside.
 */
#include "vehicle/PassGate.h"

#include <cstdio>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Vehicle {

using namespace Engine;

namespace {
const Registered<PassGate> registered("PassGate");

Vehicle* CarOf(const Collider& c) {
    Rigidbody* body = c.attachedRigidbody();
    return body ? body->gameObject().GetComponent<Vehicle>() : nullptr;
}
}  // namespace

PassGate::Inside* PassGate::Find(ObjectId car) {
    for (Inside& in : inside_) {
        if (in.car == car) return &in;
    }
    return nullptr;
}

void PassGate::OnTriggerEnter(Collider& other) {
    Vehicle* car = CarOf(other);
    if (!car) return;
    Inside* in = Find(car->Id());
    // An empty id marks a free slot.
    if (!in) in = Find(ObjectId{});
    if (!in) return;  // more cars inside at once than the gate keeps count of
    in->car = car->Id();
    // With three colliders the count goes 1, 2, 3 and only the first adds a pass; the slot frees
    // when exits bring it back to 0.
    if (in->colliders++ > 0) return;
    ++passes_;
    char line[160];
    std::snprintf(line, sizeof line, "%s: %s passed at %.1f km/h", gameObject().name.c_str(),
                  car->gameObject().name.c_str(), static_cast<double>(car->speedKmh()));
    Debug::Log(line);
}

void PassGate::OnTriggerExit(Collider& other) {
    Vehicle* car = CarOf(other);
    Inside* in = car ? Find(car->Id()) : nullptr;
    if (in && --in->colliders <= 0) *in = Inside{};
}

}  // namespace Quarn::Vehicle
