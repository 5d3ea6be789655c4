/*
 * Looks up the Vehicle a sound belongs to and reports a faulty scene setup in one line.
 */
#include "vehicle/CarSound.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Vehicle {

Engine::Handle<Vehicle> CarOfSound(const Engine::Component& sound, const char* kind,
                                   bool hasSource) {
    Engine::Handle<Vehicle> car = sound.gameObject().GetComponentInParent<Vehicle>();
    // When both are lacking, the message names only the missing Vehicle.
    if (!car || !hasSource)
        Engine::Debug::LogError(
            std::string(kind) + " on \"" + sound.gameObject().name +
            "\": " + (car ? "it needs its audioSource" : "no Vehicle on its object or above"));
    // Can be empty, and can be valid although the source is missing, so callers test both.
    return car;
}

}  // namespace Quarn::Vehicle
