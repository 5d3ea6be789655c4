#pragma once
// Reflection: each component type registers, beside its class, its type name, the fields that
// scene data may set and the methods that event hooks and calls by name may reach:
//
//     void MnUpdate::Bind(TypeBuilder<MnUpdate>& type) { type.Field("interval",
//     &MnUpdate::interval); } static const Registered<MnUpdate> registered("MnUpdate");
//
// Fields are read from scene data and copied by cloning through FieldCodec<F>.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/containers/Array.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Value.h"
#include "engine/text/SceneValue.h"

namespace Quarn::Engine {

class GameObject;
class Transform;
struct TypeInfo;

// A scene data value that does not fit its field; the loader adds file, object and component.
struct FieldError : std::runtime_error {
    FieldError(int line_, const std::string& what) : std::runtime_error(what), line(line_) {}
    int line;
};

// What field loading needs from the loader: references resolve against the file being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // {"ref": "Path/To/Object"} to the object it names; a broken path is a FieldError.
    virtual GameObject& ResolveObject(const SceneValue& ref) = 0;
    // {"ref": "Path", "component": "Type"} (or the first component of the wanted type).
    virtual Component& ResolveComponent(const SceneValue& ref, const TypeInfo& wanted) = 0;
    [[noreturn]] static void Fail(const SceneValue& at, const std::string& what) {
        throw FieldError(at.line(), what);
    }
    static void ExpectKind(const SceneValue& n, SceneValue::Kind kind) {
        if (n.kind() != kind) {
            Fail(n, "expected " + std::string(SceneValue::KindName(kind)) + ", found " +
                        std::string(SceneValue::KindName(n.kind())));
        }
    }
};

// What cloning needs: references into the cloned tree map to the clone, others stay.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    virtual Object* Remap(Object* source) = 0;
};

template <class T, class = void>
struct FieldCodec;  // specialised below and beside the field types that scene data can hold

struct FieldInfo {
    std::string name;
    std::function<void(void* object, const SceneValue& value, LoadContext& ctx)> load;
    std::function<void(void* target, const void* source, CloneContext& ctx)> clone;
};

struct MethodInfo {
    std::string name;
    ValueKind argument = ValueKind::None;
    std::function<void(Object& self, const Value& argument)> invoke;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::unique_ptr<Component> (*create)() = nullptr;  // null for types scene data cannot add
    StepMask steps = 0;
    bool registered = false;
    // Tests whether an object is of this type (or derived from it).
    bool (*isInstance)(const Object&) = nullptr;

    const FieldInfo* FindField(std::string_view field) const;
    // Own methods first, then the base's.
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static void Add(TypeInfo& info);
};

template <class T>
TypeInfo& TypeOf();

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = &TypeOf<B>();
        return *this;
    }

    template <class F, class C>
    TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        if (info_.FindField(name))
            throw std::logic_error(info_.name + ": field " + name + " registered twice");
        info_.fields.push_back(
            FieldInfo{name,
                      [member](void* object, const SceneValue& value, LoadContext& ctx) {
                          FieldCodec<F>::Load(static_cast<T*>(object)->*member, value, ctx);
                      },
                      [member](void* target, const void* source, CloneContext& ctx) {
                          FieldCodec<F>::Clone(static_cast<T*>(target)->*member,
                                               static_cast<const T*>(source)->*member, ctx);
                      }});
        return *this;
    }

    // A field whose value from scene data must keep `rule` (see FieldRules.h): a value that
    // breaks it is a load error and the field keeps what it had.
    template <class F, class C>
    TypeBuilder& Field(const char* name, F C::*member, const char* (*rule)(const F&)) {
        Field(name, member);
        info_.fields.back().load = [member, rule](void* object, const SceneValue& value,
                                                  LoadContext& ctx) {
            F loaded{};
            FieldCodec<F>::Load(loaded, value, ctx);
            if (const char* broken = rule(loaded)) LoadContext::Fail(value, broken);
            static_cast<T*>(object)->*member = loaded;
        };
        return *this;
    }

    template <class C>
    TypeBuilder& Method(const char* name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        return AddMethod(name, ValueKind::None, [method](Object& self, const Value&) {
            (static_cast<T&>(self).*method)();
        });
    }

    template <class C, class A>
    TypeBuilder& Method(const char* name, void (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        return AddMethod(name, ArgKindOf<Arg>::kind, [method](Object& self, const Value& argument) {
            (static_cast<T&>(self).*method)(argument.As<Arg>());
        });
    }

private:
    TypeBuilder& AddMethod(const char* name, ValueKind kind,
                           std::function<void(Object&, const Value&)> invoke) {
        // Two methods of one name must agree on their argument, here and in the base types.
        for (const TypeInfo* t = &info_; t; t = t->base) {
            for (const MethodInfo& m : t->methods) {
                if (m.name == name && m.argument != kind) {
                    throw std::logic_error(info_.name + ": method " + name + " registered with " +
                                           std::string(ValueKindName(kind)) + " and with " +
                                           std::string(ValueKindName(m.argument)));
                }
                if (m.name == name && t == &info_) return *this;
            }
        }
        info_.methods.push_back(MethodInfo{name, kind, std::move(invoke)});
        return *this;
    }

    TypeInfo& info_;
};

template <class T>
concept HasBind = requires(TypeBuilder<T>& b) {
    T::Bind(b);
};

template <class T>
TypeInfo& TypeOf() {
    static TypeInfo info = [] {
        TypeInfo i;
        i.name = typeid(T).name();
        if constexpr (std::is_base_of_v<Component, T>) {
            i.steps = StepsOf<T>();
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                i.create = [] { return std::unique_ptr<Component>(new T()); };
            }
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            i.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        }
        return i;
    }();
    return info;
}

// Registers T under a scene type name; place one beside the class, at namespace scope.
template <class T>
struct Registered {
    explicit Registered(const char* name) {
        TypeInfo& info = TypeOf<T>();
        info.name = name;
        if constexpr (HasBind<T>) {
            TypeBuilder<T> builder(info);
            T::Bind(builder);
        }
        TypeRegistry::Add(info);
    }
};

// ---- codecs of the basic field kinds ----

template <>
struct FieldCodec<bool> {
    static void Load(bool& out, const SceneValue& n, LoadContext&) {
        LoadContext::ExpectKind(n, SceneValue::Kind::Bool);
        out = n.AsBool();
    }
    static void Clone(bool& dst, const bool& src, CloneContext&) { dst = src; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(T& out, const SceneValue& n, LoadContext&) {
        if (!n.IsInteger())
            LoadContext::Fail(
                n, "expected a whole number, found " + std::string(SceneValue::KindName(n.kind())));
        double v = n.AsNumber();
        if (v < static_cast<double>(std::numeric_limits<T>::min()) ||
            v > static_cast<double>(std::numeric_limits<T>::max())) {
            LoadContext::Fail(n, "number out of range " +
                                     std::to_string(+std::numeric_limits<T>::min()) + ".." +
                                     std::to_string(+std::numeric_limits<T>::max()));
        }
        out = static_cast<T>(v);
    }
    static void Clone(T& dst, const T& src, CloneContext&) { dst = src; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Load(T& out, const SceneValue& n, LoadContext& ctx) {
        std::underlying_type_t<T> v{};
        FieldCodec<std::underlying_type_t<T>>::Load(v, n, ctx);
        out = static_cast<T>(v);
    }
    static void Clone(T& dst, const T& src, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<float> {
    static void Load(float& out, const SceneValue& n, LoadContext&) {
        LoadContext::ExpectKind(n, SceneValue::Kind::Number);
        out = static_cast<float>(n.AsNumber());
    }
    static void Clone(float& dst, const float& src, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<std::string> {
    static void Load(std::string& out, const SceneValue& n, LoadContext&) {
        LoadContext::ExpectKind(n, SceneValue::Kind::String);
        out = n.Text();
    }
    static void Clone(std::string& dst, const std::string& src, CloneContext&) { dst = src; }
};

// Vectors, colours and rotations are lists of numbers: [x, y], [x, y, z], [r, g, b, a];
// a rotation is written as its Euler angles [x, y, z].
namespace Detail {
void LoadFloats(float* out, int count, const SceneValue& n, int minCount = -1);
}
template <>
struct FieldCodec<Vector2> {
    static void Load(Vector2& v, const SceneValue& n, LoadContext&) {
        Detail::LoadFloats(&v.x, 2, n);
    }
    static void Clone(Vector2& d, const Vector2& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Vector3> {
    static void Load(Vector3& v, const SceneValue& n, LoadContext&) {
        Detail::LoadFloats(&v.x, 3, n);
    }
    static void Clone(Vector3& d, const Vector3& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Vector4> {
    static void Load(Vector4& v, const SceneValue& n, LoadContext&) {
        Detail::LoadFloats(&v.x, 4, n);
    }
    static void Clone(Vector4& d, const Vector4& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Color> {
    // [r, g, b] or [r, g, b, a]; alpha defaults to 1.
    static void Load(Color& c, const SceneValue& n, LoadContext&) {
        c.a = 1;
        Detail::LoadFloats(&c.r, 4, n, 3);
    }
    static void Clone(Color& d, const Color& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Quaternion> {
    static void Load(Quaternion& q, const SceneValue& n, LoadContext&) {
        Vector3 e;
        Detail::LoadFloats(&e.x, 3, n);
        q = Quaternion::Euler(e);
    }
    static void Clone(Quaternion& d, const Quaternion& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Load(std::vector<T>& out, const SceneValue& n, LoadContext& ctx) {
        LoadContext::ExpectKind(n, SceneValue::Kind::Array);
        out.clear();
        out.resize(n.Items().size());
        for (std::size_t i = 0; i < out.size(); ++i) FieldCodec<T>::Load(out[i], n.Items()[i], ctx);
    }
    static void Clone(std::vector<T>& dst, const std::vector<T>& src, CloneContext& ctx) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Clone(dst[i], src[i], ctx);
    }
};

// The game's arrays: null for an absent array, else a list.
template <class T>
struct FieldCodec<Array<T>> {
    static void Load(Array<T>& out, const SceneValue& n, LoadContext& ctx) {
        if (n.IsNull()) {
            out = nullptr;
            return;
        }
        LoadContext::ExpectKind(n, SceneValue::Kind::Array);
        out = Array<T>::New(n.Items().size());
        for (int i = 0; i < out.Length(); ++i)
            FieldCodec<T>::Load(out[i], n.Items()[static_cast<std::size_t>(i)], ctx);
    }
    // A clone owns its own array, as a scene copy does.
    static void Clone(Array<T>& dst, const Array<T>& src, CloneContext& ctx) {
        if (!src) {
            dst = nullptr;
            return;
        }
        dst = Array<T>::New(static_cast<std::size_t>(src.Length()));
        for (int i = 0; i < src.Length(); ++i) FieldCodec<T>::Clone(dst[i], src[i], ctx);
    }
};

// References to scene objects and components: {"ref": "Path/To/Object"} with an optional
// "component": "Type"; null for none.
template <class T>
struct FieldCodec<Handle<T>> {
    static void Load(Handle<T>& out, const SceneValue& n, LoadContext& ctx) {
        if (n.IsNull()) {
            out = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
            out = Handle<T>(&ctx.ResolveObject(n));
        } else {
            out = Handle<T>(static_cast<T*>(&ctx.ResolveComponent(n, TypeOf<T>())));
        }
    }
    static void Clone(Handle<T>& dst, const Handle<T>& src, CloneContext& ctx) {
        T* target = src.Get();
        dst = Handle<T>(target ? static_cast<T*>(ctx.Remap(target)) : nullptr);
    }
};

// Plain records with their own Bind (keyed-collection pairs and the like) are objects of
// their registered fields.
template <class T>
struct FieldCodec<
    T, std::enable_if_t<std::is_class_v<T> && HasBind<T> && !std::is_base_of_v<Object, T>>> {
    static const TypeInfo& Info() {
        static const TypeInfo& info = []() -> const TypeInfo& {
            TypeInfo& i = TypeOf<T>();
            if (i.fields.empty()) {
                TypeBuilder<T> builder(i);
                T::Bind(builder);
            }
            return i;
        }();
        return info;
    }
    static void Load(T& out, const SceneValue& n, LoadContext& ctx) {
        LoadContext::ExpectKind(n, SceneValue::Kind::Object);
        const TypeInfo& info = Info();
        for (const auto& [key, value] : n.Members()) {
            const FieldInfo* f = info.FindField(key);
            if (!f) LoadContext::Fail(value, "unknown field \"" + std::string(key) + "\"");
            f->load(&out, value, ctx);
        }
    }
    static void Clone(T& dst, const T& src, CloneContext& ctx) {
        for (const FieldInfo& f : Info().fields) f.clone(&dst, &src, ctx);
    }
};

}  // namespace Quarn::Engine
