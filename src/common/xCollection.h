#pragma once
// Key-value pairs that scene data can store: scene data holds lists, not maps, so a lookup
// table written in a scene file is a list of these pairs that an xDictionary collection turns
// into a map at run time. In scene data a pair is {"key": ..., "value": ...}.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/math/Math.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::xCollection {

template <class K, class V>
struct KeyValuePair {
    using KeyType = K;
    using ValueType = V;

    K key{};
    V value{};

    KeyValuePair() = default;
    KeyValuePair(K key_, V value_) : key(std::move(key_)), value(std::move(value_)) {}

    bool operator==(const KeyValuePair&) const = default;

    // A template so that the named pair classes below register through it as themselves.
    template <class Self>
    static void Bind(Engine::TypeBuilder<Self>& type) {
        type.Field("key", &KeyValuePair::key).Field("value", &KeyValuePair::value);
    }
};

// The named pairs add nothing to their KeyValuePair; they are distinct types so that each can
// be told apart in fields and messages.
struct IntTransform : KeyValuePair<std::int32_t, Engine::Handle<Engine::Transform>> {
    using KeyValuePair::KeyValuePair;
};
struct StringBool : KeyValuePair<std::string, bool> {
    using KeyValuePair::KeyValuePair;
};
struct StringByte : KeyValuePair<std::string, std::uint8_t> {
    using KeyValuePair::KeyValuePair;
};
struct StringColor : KeyValuePair<std::string, Color> {
    using KeyValuePair::KeyValuePair;
};
struct StringFloat : KeyValuePair<std::string, float> {
    using KeyValuePair::KeyValuePair;
};
struct StringInt : KeyValuePair<std::string, std::int32_t> {
    using KeyValuePair::KeyValuePair;
};
struct StringString : KeyValuePair<std::string, std::string> {
    using KeyValuePair::KeyValuePair;
};
struct StringTransform : KeyValuePair<std::string, Engine::Handle<Engine::Transform>> {
    using KeyValuePair::KeyValuePair;
};

extern template struct KeyValuePair<std::int32_t, Engine::Handle<Engine::Transform>>;
extern template struct KeyValuePair<std::string, bool>;
extern template struct KeyValuePair<std::string, std::uint8_t>;
extern template struct KeyValuePair<std::string, Color>;
extern template struct KeyValuePair<std::string, float>;
extern template struct KeyValuePair<std::string, std::int32_t>;
extern template struct KeyValuePair<std::string, std::string>;
extern template struct KeyValuePair<std::string, Engine::Handle<Engine::Transform>>;

}  // namespace Quarn::xCollection
