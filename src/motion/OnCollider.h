#pragma once
// Scene events for the contacts of the xCollider on its own object, filtered by the other
// object's name or tag.
#include "engine/object/Handle.h"
#include "motion/ContactFilter.h"
#include "motion/xCollider.h"

namespace Quarn {

class OnCollider : public ContactFilter {
public:
    // Attaches to the xCollider once.
    void Awake() override;
    void OnDestroy() override;

    static void Bind(Engine::TypeBuilder<OnCollider>& type) { BindFilter(type); }

private:
    void Heard(xCollider& other, bool begun);

    bool isRegistered = false;
    Engine::Handle<xCollider> source;
};

}  // namespace Quarn
