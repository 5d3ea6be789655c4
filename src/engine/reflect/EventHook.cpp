/*
 * Loads, clones and invokes the calls that scene data attaches to event hooks. Loading resolves
 * each target and looks up its method once, and settles whether the argument is fixed or comes
 * from the hook, so that raising needs no lookup by name. Cloning copies the resolved calls and
 * redirects their object references into the cloned tree. Scene objects are registered here too,
 * which makes their activation method bindable.
 */
#include "engine/reflect/EventHook.h"

#include "engine/object/GameCall.h"
#include "engine/object/GameObject.h"

namespace Quarn::Engine {

namespace {
// Runs during static initialisation. The registry keeps a pointer to the type's record, so a
// method added after registration is still found.
const bool registered = [] {
    Registered<GameObject> r("GameObject");
    TypeBuilder<GameObject>(TypeOf<GameObject>()).Method("SetActive", &GameObject::SetActive);
    return true;
}();

// The method's declared parameter kind picks the codec, so a fixed argument is checked as strictly
// as a field of that kind. Fail never returns, which is why cases ending in it need no break.
Value LoadArgument(ValueKind kind, const SceneValue& n, LoadContext& ctx) {
    switch (kind) {
        case ValueKind::None:
            LoadContext::Fail(n, "the method takes no argument");
        case ValueKind::Bool: {
            bool v;
            FieldCodec<bool>::Load(v, n, ctx);
            return v;
        }
        case ValueKind::Int: {
            int v;
            FieldCodec<int>::Load(v, n, ctx);
            return v;
        }
        case ValueKind::Float: {
            float v;
            FieldCodec<float>::Load(v, n, ctx);
            return v;
        }
        case ValueKind::String: {
            std::string v;
            FieldCodec<std::string>::Load(v, n, ctx);
            return v;
        }
        case ValueKind::Vector2: {
            Vector2 v;
            FieldCodec<Vector2>::Load(v, n, ctx);
            return v;
        }
        case ValueKind::Vector3: {
            Vector3 v;
            FieldCodec<Vector3>::Load(v, n, ctx);
            return v;
        }
        case ValueKind::Vector4: {
            Vector4 v;
            FieldCodec<Vector4>::Load(v, n, ctx);
            return v;
        }
        case ValueKind::Object: {
            // Null is a valid argument here and passes an empty handle to the method.
            if (n.IsNull()) return Handle<Object>();
            // {"ref": "A", "component": "B"} yields a handle to that component, while {"ref": "A"}
            // alone yields the scene object.
            const SceneValue* component = n.IsObject() ? n.Get("component") : nullptr;
            if (component) {
                const TypeInfo* t =
                    component->IsString() ? TypeRegistry::Find(component->AsString()) : nullptr;
                // A "component" that is not a string also leaves the type null and ends in this
                // error.
                if (!t) LoadContext::Fail(*component, "unknown component type");
                return Handle<Object>(&ctx.ResolveComponent(n, *t));
            }
            return Handle<Object>(&ctx.ResolveObject(n));
        }
        case ValueKind::Sprite:
            LoadContext::Fail(n, "a sprite cannot be written as a fixed argument");
    }
    LoadContext::Fail(n, "unsupported argument");
}
}  // namespace

void Detail::InvokeCall(const HookCall& call, const Value* dynamicArgument) {
    Object* target = call.target.Get();
    // A target that no longer exists makes the call a silent no-op, so hooks may outlive what they
    // point to.
    if (!target) return;
    GameCall(*target, call.method->name, [&call, target, dynamicArgument] {
        // The fixed argument wins over the hook's own. The empty value in the last branch goes to
        // methods without a parameter, whose invoke wrapper ignores it.
        if (call.hasArgument)
            call.method->invoke(*target, call.argument);
        else if (dynamicArgument)
            call.method->invoke(*target, *dynamicArgument);
        else
            call.method->invoke(*target, Value{});
    });
}

void Detail::LoadHookCalls(std::vector<HookCall>& out, ValueKind hookArgument, const SceneValue& n,
                           LoadContext& ctx) {
    LoadContext::ExpectKind(n, SceneValue::Kind::Array);
    // Calls are appended straight to the output, so an error partway leaves the old list gone and
    // the earlier calls in place.
    out.clear();
    for (const SceneValue& item : n.Items()) {
        LoadContext::ExpectKind(item, SceneValue::Kind::Object);
        for (const auto& [key, value] : item.Members()) {
            // Rejecting unknown keys keeps a misspelt "argument" from being dropped silently and
            // changing what the method receives.
            if (key != "target" && key != "component" && key != "method" && key != "argument") {
                LoadContext::Fail(value,
                                  "unknown member \"" + std::string(key) + "\" of a hook call");
            }
        }
        const SceneValue* target = item.Get("target");
        const SceneValue* method = item.Get("method");
        if (!target) LoadContext::Fail(item, "a hook call needs a \"target\"");
        if (!method || !method->IsString())
            LoadContext::Fail(item, "a hook call needs a \"method\" name");
        HookCall call;
        const TypeInfo* type;
        if (const SceneValue* component = item.Get("component")) {
            if (!component->IsString())
                LoadContext::Fail(*component, "expected a component type name");
            type = TypeRegistry::Find(component->AsString());
            if (!type)
                LoadContext::Fail(*component,
                                  "unknown component type \"" + component->AsString() + "\"");
            Component& c = ctx.ResolveComponent(item, *type);
            call.target = Handle<Object>(&c);
            // Methods are looked up on the resolved component's own type, which need not be the
            // one named in the scene data.
            type = &c.Type();
        } else {
            call.target = Handle<Object>(&ctx.ResolveObject(*target));
            type = &TypeOf<GameObject>();
        }
        // This points into the type's method vector, so methods must not be added to that type
        // once calls are loaded: growth could move the entries.
        call.method = type->FindMethod(method->AsString());
        if (!call.method) {
            LoadContext::Fail(
                *method, type->name + " has no bindable method \"" + method->AsString() + "\"");
        }
        // Without a fixed argument, the method must take nothing or exactly the kind the hook
        // passes. A Float method on a hook that passes Int is refused, as kinds are not converted,
        // and so is a Float method on a plain hook. A fixed argument lifts the restriction, since
        // the hook's own value is then unused.
        if (const SceneValue* argument = item.Get("argument")) {
            call.hasArgument = true;
            call.argument = LoadArgument(call.method->argument, *argument, ctx);
        } else if (call.method->argument != ValueKind::None &&
                   call.method->argument != hookArgument) {
            LoadContext::Fail(*method, type->name + "." + method->AsString() + " takes " +
                                           std::string(ValueKindName(call.method->argument)) +
                                           " but the hook passes " +
                                           std::string(ValueKindName(hookArgument)) +
                                           "; give a fixed \"argument\"");
        }
        out.push_back(std::move(call));
    }
}

void Detail::CloneHookCalls(std::vector<HookCall>& dst, const std::vector<HookCall>& src,
                            CloneContext& ctx) {
    // The plain copy carries over method pointers, flags and simple arguments, which both copies
    // can share. Only object references need the second pass.
    dst = src;
    for (HookCall& c : dst) {
        // Handles whose object is gone are left as copied, so Remap is not given null.
        if (Object* t = c.target.Get()) c.target = Handle<Object>(ctx.Remap(t));
        if (c.hasArgument && c.argument.Kind() == ValueKind::Object) {
            if (Object* t = c.argument.As<Handle<Object>>().Get())
                c.argument = Value(Handle<Object>(ctx.Remap(t)));
        }
    }
}

}  // namespace Quarn::Engine
