#pragma once
// Broadcasters: components that send a message of the global messenger when a scene hook calls
// them. Broadcast sends `key` with the component's own value; BroadcastDynamic sends the value
// it is given instead (for MsnBroadcast, which carries none, the name of the message to send).
#include <string>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Msn::Broadcast {

class MsnBroadcastBase : public Engine::Component {
public:
    std::string key;

    static void Bind(Engine::TypeBuilder<MsnBroadcastBase>& type);
};

class MsnBroadcast : public MsnBroadcastBase {
public:
    void Broadcast();
    void BroadcastDynamic(const std::string& keyDynamic);

    static void Bind(Engine::TypeBuilder<MsnBroadcast>& type);
};

// The typed broadcasters: `value` (set in scene data) goes with every Broadcast.
template <class T>
class MsnBroadcastOf : public MsnBroadcastBase {
public:
    T value{};
    void Broadcast();
    void BroadcastDynamic(const T& x);
};

class MsnBroadcastBool : public MsnBroadcastOf<bool> {
public:
    static void Bind(Engine::TypeBuilder<MsnBroadcastBool>& type);
};
class MsnBroadcastFloat : public MsnBroadcastOf<float> {
public:
    static void Bind(Engine::TypeBuilder<MsnBroadcastFloat>& type);
};
class MsnBroadcastInt : public MsnBroadcastOf<int> {
public:
    static void Bind(Engine::TypeBuilder<MsnBroadcastInt>& type);
};
class MsnBroadcastString : public MsnBroadcastOf<std::string> {
public:
    static void Bind(Engine::TypeBuilder<MsnBroadcastString>& type);
};

}  // namespace Quarn::Msn::Broadcast
