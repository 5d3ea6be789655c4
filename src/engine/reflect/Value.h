/*
 * Holds one argument in a variant and reports its kind from the variant's index. ArgKindOf gives
 * the same kind for a C++ type at compile time, so a method's argument type can be compared with a
 * stored value's Kind(). Once the two agree, As reads the value with the matching C++ type.
 */
#pragma once
// An argument of a bindable method: none, or one of bool, int, float, text, vector, object or
// sprite. Event hooks carry values of this kind to the methods they call.
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/Math.h"
#include "engine/object/Handle.h"
#include "engine/object/Object.h"

namespace Quarn::Engine {

class Sprite;

// The order must match the alternatives of Value::Storage, because Kind() casts the variant index
// straight to this enum: a float sits at index 3, which is Float.
enum class ValueKind : std::uint8_t {
    None,
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Object,
    Sprite
};

std::string_view ValueKindName(ValueKind kind);

struct Value {
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3,
                                 Vector4, Handle<Object>, std::shared_ptr<Sprite>>;
    Storage data;

    Value() = default;
    Value(bool v) : data(v) {}
    Value(int v) : data(v) {}
    Value(float v) : data(v) {}
    Value(std::string v) : data(std::move(v)) {}
    // Without this overload a string literal would pick the bool constructor, since pointer to
    // bool is a built-in conversion and ranks ahead of the one to std::string.
    Value(const char* v) : data(std::string(v)) {}
    Value(Vector2 v) : data(v) {}
    Value(Vector3 v) : data(v) {}
    Value(Vector4 v) : data(v) {}
    Value(Handle<Object> v) : data(v) {}
    Value(std::shared_ptr<Sprite> v) : data(std::move(v)) {}

    ValueKind Kind() const { return static_cast<ValueKind>(data.index()); }
    template <class T>
    const T& As() const {
        // T must be exactly the stored alternative; As<float>() on an int throws
        // std::bad_variant_access rather than converting.
        return std::get<T>(data);
    }
};

// The value kind of a C++ argument type of a bindable method.
template <class A>
struct ArgKindOf;
// The primary template has no body, so an argument type without a specialisation fails to compile.
template <>
struct ArgKindOf<void> {
    static constexpr ValueKind kind = ValueKind::None;
};
template <>
struct ArgKindOf<bool> {
    static constexpr ValueKind kind = ValueKind::Bool;
};
template <>
struct ArgKindOf<int> {
    static constexpr ValueKind kind = ValueKind::Int;
};
template <>
struct ArgKindOf<float> {
    static constexpr ValueKind kind = ValueKind::Float;
};
template <>
struct ArgKindOf<std::string> {
    static constexpr ValueKind kind = ValueKind::String;
};
template <>
struct ArgKindOf<Vector2> {
    static constexpr ValueKind kind = ValueKind::Vector2;
};
template <>
struct ArgKindOf<Vector3> {
    static constexpr ValueKind kind = ValueKind::Vector3;
};
template <>
struct ArgKindOf<Vector4> {
    static constexpr ValueKind kind = ValueKind::Vector4;
};
template <>
struct ArgKindOf<Handle<Object>> {
    static constexpr ValueKind kind = ValueKind::Object;
};
template <>
struct ArgKindOf<std::shared_ptr<Sprite>> {
    static constexpr ValueKind kind = ValueKind::Sprite;
};

}  // namespace Quarn::Engine
