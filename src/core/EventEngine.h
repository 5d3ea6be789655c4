#pragma once
// Relays of the engine's state: the level loader's moments and the game pause. A state relay
// raises the current value as soon as it subscribes, so the scene shows it without waiting for
// a change.
#include "core/OnEventBase.h"
#include "core/xEvent.h"

namespace Quarn::Tool::EventEngine {

class OnLevelLoadStartEarly : public OnEventBase {
public:
    EventHook onCondition;
    static void Bind(Engine::TypeBuilder<OnLevelLoadStartEarly>& type);

protected:
    void Register(bool value) override;
};

class OnLevelLoadFinish : public OnEventBase {
public:
    EventHook eventHook;
    static void Bind(Engine::TypeBuilder<OnLevelLoadFinish>& type);

protected:
    void Register(bool value) override;
};

class OnLevelLoadFinishLate : public OnEventBase {
public:
    EventHook eventHook;
    static void Bind(Engine::TypeBuilder<OnLevelLoadFinishLate>& type);

protected:
    void Register(bool value) override;
};

class OnPaused : public OnEventBase {
public:
    xEvent::EventBool onCondition;
    EventHook onTrue;
    EventHook onFalse;
    static void Bind(Engine::TypeBuilder<OnPaused>& type);

protected:
    void Register(bool value) override;

private:
    void Relay(bool value);
};

}  // namespace Quarn::Tool::EventEngine
