#pragma once
// The base of the relays: a relay subscribes to one class-wide notification from its creation
// step until it is destroyed (or, with workDisabled off, while it is enabled) and turns what it
// hears into scene event hooks.
#include <utility>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class OnEventBase : public Engine::Component {
public:
    bool workDisabled = true;

    // Subscribe or unsubscribe on request; nothing happens in the state already held.
    void RegisterBase(bool value);
    void SetAwake(bool value) { RegisterBase(value); }

    void Awake() override { Subscribe(); }
    void OnEnable() override { Subscribe(); }
    void Start() override { Subscribe(); }
    void OnDisable() override;
    void OnDestroy() override;

    static void Bind(Engine::TypeBuilder<OnEventBase>& type);

protected:
    // Subscribes when value is true, unsubscribes when false.
    virtual void Register(bool value) = 0;

    // Adds the handler to the notification, or removes this relay's handler from it.
    template <class Note, class F>
    void Follow(Note& note, bool value, F handler) {
        if (value) {
            note.Add(this, std::move(handler));
        } else {
            note.Remove(this);
        }
    }

private:
    void Subscribe() { RegisterBase(true); }
    bool isRegistered = false;
};

}  // namespace Quarn
