#pragma once
// The base of every manager: one live instance per manager class is registered as the class's
// `ins`. A later instance is a duplicate: its whole scene object goes at the end of the frame,
// managers that were not duplicates included.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/platform/Log.h"
#include "engine/world/World.h"

namespace Quarn {

template <class T>
class Singleton : public Engine::Component {
public:
    // Weak: reads as absent once the registered instance is destroyed (a level load, say), so
    // the next instance registers as if it were the first.
    static inline Engine::Handle<T> ins;

    // Creation work belongs in Register, after the base step, so that no manager can skip it.
    void Awake() final { Register(); }

protected:
    Singleton() = default;

    // Runs once, in the creation step. A duplicate's override still runs after the base step;
    // a manager that must not act as a duplicate checks `ins` itself afterwards.
    virtual void Register() {
        T* self = static_cast<T*>(this);
        if (!ins) {
            ins = self;
            return;
        }
        if (ins.Get() == self) return;
        Engine::Debug::Log("Deleting: " + gameObject().name);
        Engine::Destroy(gameObject());
    }
};

}  // namespace Quarn
