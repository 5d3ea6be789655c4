#pragma once
// The base of every manager: one live instance per manager class is registered as the class's
// `ins`. A later instance is a duplicate: its whole scene object goes at the end of the frame,
// managers that were not duplicates included.
#include <stdexcept>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Reflection.h"
#include "engine/world/World.h"

namespace Quarn {

// Reaching a manager that no scene holds. The guard around calls into game code reports it as
// one line naming the caller's type and object, and the frame goes on.
class MissingManager : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A manager's registered instance. Reaching through it (-> or *) to an absent manager throws
// MissingManager naming the manager; Get() and the test for presence read it as it is.
template <class T>
class ManagerHandle : public Engine::Handle<T> {
public:
    using Engine::Handle<T>::Handle;

    T* operator->() const { return &Present(); }
    T& operator*() const { return Present(); }

private:
    T& Present() const {
        T* manager = this->Get();
        if (!manager) throw MissingManager("no " + Engine::TypeOf<T>().name + " in the scene");
        return *manager;
    }
};

template <class T>
class Singleton : public Engine::Component {
public:
    // Weak: reads as absent once the registered instance is destroyed (a level load, say), so
    // the next instance registers as if it were the first.
    static inline ManagerHandle<T> ins;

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
