#pragma once
// What a car's sounds (tyres, impacts, indicators) share: the Vehicle they listen to, on their
// object or above it.
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace Quarn::Vehicle {

class Vehicle;

// The Vehicle on `sound`'s object or above; one error line naming the sound's `kind` when there
// is none, or when the sound has no AudioSource to play (`hasSource`).
Engine::Handle<Vehicle> CarOfSound(const Engine::Component& sound, const char* kind,
                                   bool hasSource);

}  // namespace Quarn::Vehicle
