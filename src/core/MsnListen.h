#pragma once
// Listeners: components that raise their onCall hook when a message of the global messenger
// named `key` arrives. With workDisabled set (the default) a listener hears its message from
// its creation step until its destruction, enabled or not; without it, only while enabled.
// A listener on an object that has never been active has had no creation step: it hears
// nothing until it is enabled or an MsnRegisterChild above it switches it on.
#include <string>

#include "core/xEvent.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Msn::Listen {

class MsnListenBase : public Engine::Component {
public:
    bool workDisabled = true;
    std::string key;

    // Adds this component's listener for `key` when value is true, removes it when false.
    virtual void Register(bool value) = 0;

    void RegisterBase(bool value);
    void SetAwake(bool value);
    bool IsRegistered() const { return isRegistered; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Bind(Engine::TypeBuilder<MsnListenBase>& type);

protected:
    // The name to add the listener under, or to remove it from: the key it was added with, so
    // that a key changed meanwhile leaves nothing behind.
    const std::string& RegisteredKey(bool value);
    // For the destructors of the listener classes: one that the engine never woke, yet a
    // register component switched on, gets no destruction step, and must not stay listening.
    void Release();

private:
    void Subscribe(bool value);

    bool isRegistered = false;
    std::string registeredKey;
};

class MsnListen : public MsnListenBase {
public:
    EventHook onCall;
    ~MsnListen() override { Release(); }
    void Register(bool value) override;
    void OnMessage();
    static void Bind(Engine::TypeBuilder<MsnListen>& type);
};

class MsnListenBool : public MsnListenBase {
public:
    xEvent::EventBool onCall;
    ~MsnListenBool() override { Release(); }
    void Register(bool value) override;
    void OnMessage(bool value);
    static void Bind(Engine::TypeBuilder<MsnListenBool>& type);
};

class MsnListenFloat : public MsnListenBase {
public:
    xEvent::EventFloat onCall;
    ~MsnListenFloat() override { Release(); }
    void Register(bool value) override;
    void OnMessage(float value);
    static void Bind(Engine::TypeBuilder<MsnListenFloat>& type);
};

class MsnListenInt : public MsnListenBase {
public:
    xEvent::EventInt onCall;
    ~MsnListenInt() override { Release(); }
    void Register(bool value) override;
    void OnMessage(int value);
    static void Bind(Engine::TypeBuilder<MsnListenInt>& type);
};

class MsnListenString : public MsnListenBase {
public:
    xEvent::EventString onCall;
    ~MsnListenString() override { Release(); }
    void Register(bool value) override;
    void OnMessage(const std::string& value);
    static void Bind(Engine::TypeBuilder<MsnListenString>& type);
};

}  // namespace Quarn::Msn::Listen
