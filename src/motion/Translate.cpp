/*
 * Moves the object by speed times MnTime's step: 4 units per second over 0.5 seconds adds 2 units.
 */
#include "motion/Translate.h"

#include "core/MnTime.h"

namespace Quarn {

namespace {
const Engine::Registered<Translate> registered("Translate");
}

void Translate::Bind(Engine::TypeBuilder<Translate>& type) {
    type.Field("speed", &Translate::speed).Field("space", &Translate::space);
}

void Translate::Update() {
    transform().Translate(speed * MnTime::deltaTime, space);
}

}  // namespace Quarn
