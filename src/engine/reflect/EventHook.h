#pragma once
// Event hooks: storable callback lists. Each hook holds callbacks configured in scene data (a
// target scene object or component, one of its registered methods and optionally a fixed
// argument) and callbacks added at run time. Raising calls the configured callbacks in order,
// then the run-time ones; a call or listener that throws is reported and the others still run.
// A hook nobody listens to costs a test when raised and holds no heap memory. A typed hook passes
// its argument to configured callbacks whose method takes one, unless the callback carries a fixed
// argument, which it passes instead.
//
// In scene data a hook is a list of calls:
//     "onCondition": [{"target": "Managers", "component": "SetPause", "method": "Set", "argument":
//     true}]
// "component" is left out to call a method of the scene object itself ("SetActive").
#include <functional>
#include <string>
#include <vector>

#include "engine/containers/Notification.h"
#include "engine/reflect/Reflection.h"
#include "engine/reflect/Value.h"

namespace Quarn::Engine {

struct HookCall {
    Handle<Object> target;
    const MethodInfo* method = nullptr;
    bool hasArgument = false;
    Value argument;
};

namespace Detail {
void InvokeCall(const HookCall& call, const Value* dynamicArgument);
void LoadHookCalls(std::vector<HookCall>& out, ValueKind hookArgument, const SceneValue& n,
                   LoadContext& ctx);
void CloneHookCalls(std::vector<HookCall>& dst, const std::vector<HookCall>& src,
                    CloneContext& ctx);
}  // namespace Detail

template <class... Args>
class BasicHook {
public:
    static_assert(sizeof...(Args) <= 1, "a hook passes at most one argument");

    std::vector<HookCall> calls;  // configured in scene data
    CallbackList<Args...> added;  // added at run time

    template <class C>
    void AddListener(C* owner, void (C::*method)(Args...)) {
        added.Add(owner, method);
    }
    template <class C>
    void RemoveListener(C* owner, void (C::*method)(Args...)) {
        added.Remove(owner, method);
    }
    void AddListener(const void* owner, std::function<void(Args...)> f) {
        added.Add(owner, std::move(f));
    }
    void RemoveListener(const void* owner) { added.Remove(owner); }

    void Raise(Args... args) {
        if (calls.empty() && added.Empty()) return;
        // A listener's exception reaches the step that raised the hook, which reports it.
        if constexpr (sizeof...(Args) == 0) {
            for (const HookCall& c : calls) Detail::InvokeCall(c, nullptr);
        } else {
            // Built only when a configured call takes the hook's own argument.
            for (const HookCall& c : calls) {
                if (c.hasArgument || c.method->argument == ValueKind::None) {
                    Detail::InvokeCall(c, nullptr);
                } else {
                    const Value v{args...};
                    Detail::InvokeCall(c, &v);
                }
            }
        }
        added.Raise(args...);
    }

    static constexpr ValueKind ArgumentKind() {
        if constexpr (sizeof...(Args) == 0)
            return ValueKind::None;
        else
            return (ArgKindOf<std::remove_cvref_t<Args>>::kind, ...);
    }
};

using EventHook = BasicHook<>;

template <class... Args>
struct FieldCodec<BasicHook<Args...>> {
    static void Load(BasicHook<Args...>& out, const SceneValue& n, LoadContext& ctx) {
        Detail::LoadHookCalls(out.calls, BasicHook<Args...>::ArgumentKind(), n, ctx);
    }
    static void Clone(BasicHook<Args...>& dst, const BasicHook<Args...>& src, CloneContext& ctx) {
        Detail::CloneHookCalls(dst.calls, src.calls, ctx);
    }
};

}  // namespace Quarn::Engine
