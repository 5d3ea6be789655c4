#pragma once
// Relays that raise a hook at a moment of their own lifecycle, when the app loses focus or goes
// to the background, or after a delay. Scene data wires the hooks.
#include "core/xEvent.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"
#include "engine/world/Routine.h"

namespace Quarn::SceneEvents {

class OnAwaked : public Engine::Component {
public:
    EventHook onCondition;
    void Awake() override { onCondition.Raise(); }
    static void Bind(Engine::TypeBuilder<OnAwaked>& type);
};

class OnEnabled : public Engine::Component {
public:
    EventHook onCondition;
    void OnEnable() override { onCondition.Raise(); }
    static void Bind(Engine::TypeBuilder<OnEnabled>& type);
};

class OnStarted : public Engine::Component {
public:
    EventHook onCondition;
    void Start() override { onCondition.Raise(); }
    static void Bind(Engine::TypeBuilder<OnStarted>& type);
};

class OnUpdated : public Engine::Component {
public:
    EventHook onCondition;
    void Update() override { onCondition.Raise(); }
    static void Bind(Engine::TypeBuilder<OnUpdated>& type);
};

class OnFixedUpdated : public Engine::Component {
public:
    EventHook onCondition;
    void FixedUpdate() override { onCondition.Raise(); }
    static void Bind(Engine::TypeBuilder<OnFixedUpdated>& type);
};

class OnLateUpdated : public Engine::Component {
public:
    EventHook onCondition;
    void LateUpdate() override { onCondition.Raise(); }
    static void Bind(Engine::TypeBuilder<OnLateUpdated>& type);
};

class OnDisabled : public Engine::Component {
public:
    EventHook onCondition;
    void OnDisable() override { onCondition.Raise(); }
    static void Bind(Engine::TypeBuilder<OnDisabled>& type);
};

class OnDestroyed : public Engine::Component {
public:
    EventHook onCondition;
    void OnDestroy() override { onCondition.Raise(); }
    static void Bind(Engine::TypeBuilder<OnDestroyed>& type);
};

// Relays an on/off state: the state first, then onTrue or onFalse.
class StateRelay : public Engine::Component {
public:
    xEvent::EventBool onCondition;
    EventHook onTrue;
    EventHook onFalse;

protected:
    void Relay(bool state);
    template <class T>
    static void BindState(Engine::TypeBuilder<T>& type) {
        type.Field("onCondition", &StateRelay::onCondition)
            .Field("onTrue", &StateRelay::onTrue)
            .Field("onFalse", &StateRelay::onFalse);
    }
};

// True when the app gains input focus, false when it loses it.
class OnApplicationFocused : public StateRelay {
public:
    void OnApplicationFocus(bool focused) override { Relay(focused); }
    static void Bind(Engine::TypeBuilder<OnApplicationFocused>& type) { BindState(type); }
};

// True when the app goes to the background, false when it comes back.
class OnApplicationPaused : public StateRelay {
public:
    void OnApplicationPause(bool paused) override { Relay(paused); }
    static void Bind(Engine::TypeBuilder<OnApplicationPaused>& type) { BindState(type); }
};

// Each OnInvoke schedules one raise, in game time.
class OnInvoked : public Engine::Component {
public:
    EventHook onCondition;
    void OnInvoke(float delay);
    void OnCondition();
    static void Bind(Engine::TypeBuilder<OnInvoked>& type);
};

// Raises `delay` game seconds after its first frame.
class OnLateStarted : public Engine::Component {
public:
    float delay = 1;
    EventHook onCondition;
    void Start() override;
    void OnCondition();
    static void Bind(Engine::TypeBuilder<OnLateStarted>& type);
};

// Raises after the delay given to OnWait. The waits are routines: deactivating the object ends
// them without a raise and leaves isWaiting set, so a single waiter stays blocked until
// CancelWaiting.
class OnWaited : public Engine::Component {
public:
    bool isUnscaled = true;
    bool isSingle = false;
    EventHook onCondition;

    void OnWait(float delay);
    void CancelWaiting();

    static void Bind(Engine::TypeBuilder<OnWaited>& type);

private:
    Engine::Routine Wait(float delay);

    bool isWaiting = false;
};

}  // namespace Quarn::SceneEvents
