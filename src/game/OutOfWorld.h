#pragma once
// Watches the player's car for having left the world: fallen below the floor, or lying on its
// roof for roofSeconds of game time. On a mission that is still being driven that is a crash
// (the crash handler counts and fails it); the car is then put back at the spawn point, as it
// is in free drive and the demo, which no crash fails.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class OutOfWorld final : public Engine::Component {
public:
    float floor = -10;      // world height, metres
    float roofSeconds = 3;  // game seconds, so a paused clock holds it

    void FixedUpdate() override { Work(); }
    void Work();

    static void Bind(Engine::TypeBuilder<OutOfWorld>& type);

private:
    float roofTime_ = 0;
};

}  // namespace Quarn::Tarnwick
