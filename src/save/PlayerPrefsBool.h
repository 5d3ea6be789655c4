#pragma once
// Flags of the preference store for scene logic: one component reads a flag and raises its
// hooks, the other writes one and flushes the store to disk at once.
#include <string>

#include "core/xEvent.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tool {

class PlayerPrefsGetBool : public Engine::Component {
public:
    std::string key;
    bool value = false;  // the default, then the last value read
    xEvent::EventBool onCondition;
    EventHook onTrue;
    EventHook onFalse;

    // Reads the flag (with `value` as its default), raises onCondition with it, then onTrue
    // or onFalse.
    void Get();

    static void Bind(Engine::TypeBuilder<PlayerPrefsGetBool>& type);
};

class PlayerPrefsSetBool : public Engine::Component {
public:
    std::string key;

    // Writes 1 or 0 under `key` and flushes the store.
    void Set(bool value);

    static void Bind(Engine::TypeBuilder<PlayerPrefsSetBool>& type);
};

}  // namespace Quarn::Tool
