#pragma once
// A trigger that logs each car passing through it, once per pass however many of the car's
// colliders cross it.
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Vehicle {

class PassGate final : public Engine::Component {
public:
    int passes() const { return passes_; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    static constexpr int kMaxInside = 8;
    struct Inside {
        Engine::ObjectId car;
        int colliders = 0;
    };
    Inside* Find(Engine::ObjectId car);

    Inside inside_[kMaxInside]{};
    int passes_ = 0;
};

}  // namespace Quarn::Vehicle
