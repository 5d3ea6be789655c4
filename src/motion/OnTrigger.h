#pragma once
// Scene events for the trigger contacts of the collider on its own object, filtered by the
// other collider's object's name or tag.
#include "engine/physics/Collider.h"
#include "motion/ContactFilter.h"

namespace Quarn {

class OnTrigger : public ContactFilter {
public:
    void OnTriggerEnter(Engine::Collider& other) override { Fire(other.gameObject(), true); }
    void OnTriggerExit(Engine::Collider& other) override { Fire(other.gameObject(), false); }

    static void Bind(Engine::TypeBuilder<OnTrigger>& type) { BindFilter(type); }
};

}  // namespace Quarn
