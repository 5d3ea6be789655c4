/*
 * Turns the object by speed times MnTime's step: 90 degrees per second over 0.5 seconds adds 45
 * degrees.
 */
#include "motion/Rotate.h"

#include "core/MnTime.h"

namespace Quarn {

namespace {
const Engine::Registered<Rotate> registered("Rotate");
}

void Rotate::Bind(Engine::TypeBuilder<Rotate>& type) {
    type.Field("speed", &Rotate::speed).Field("space", &Rotate::space);
}

void Rotate::Update() {
    transform().Rotate(speed * MnTime::deltaTime, space);
}

}  // namespace Quarn
