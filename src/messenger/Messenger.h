#pragma once
// The string-keyed messenger: named messages with no argument or one typed argument (bool, int,
// float, text, vector, object), heard by listeners added and removed by owner and handler.
//
// A broadcast calls the listeners of its name in the order they were added. A listener removed
// during a broadcast is not called afterwards; one added during it is first called by the next
// broadcast. A listener whose argument type differs from the broadcast's is skipped, with one
// error line naming the message and both types. A listener that throws costs the others nothing:
// the broadcast calls them all, then throws the first exception on. A name nobody listens to is
// no error. Broadcasting allocates nothing, to a name with listeners or without.
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/reflect/Value.h"

namespace Quarn::Messenger {

class Messenger {
public:
    // The argument types a message may carry: the hooks' value kinds.
    template <class T>
    static constexpr Engine::ValueKind KindOf() {
        return Engine::ArgKindOf<std::remove_cvref_t<T>>::kind;
    }

    template <class... A>
    static constexpr Engine::ValueKind ArgumentKind() {
        if constexpr (sizeof...(A) == 0) {
            return Engine::ValueKind::None;
        } else {
            return (KindOf<A>(), ...);
        }
    }

    template <class C, class... A>
    static void AddListener(std::string_view name, C* owner, void (C::*handler)(A...)) {
        static_assert(sizeof...(A) <= 1, "a message carries at most one argument");
        Add(name, owner, KeyOf(handler), ArgumentKind<A...>(),
            [owner, handler](const void* argument) { Call(owner, handler, argument); });
    }
    template <class C, class... A>
    static void RemoveListener(std::string_view name, C* owner, void (C::*handler)(A...)) {
        Remove(name, owner, KeyOf(handler));
    }
    // A listener by an owner with a callable, removed by RemoveListener(name, owner).
    template <class... A>
    static void AddListener(std::string_view name, const void* owner,
                            std::type_identity_t<std::function<void(A...)>> handler) {
        static_assert(sizeof...(A) <= 1, "a message carries at most one argument");
        Add(name, owner, {}, ArgumentKind<A...>(),
            [handler = std::move(handler)](const void* argument) {
                if constexpr (sizeof...(A) == 0) {
                    handler();
                } else {
                    handler(*static_cast<const std::remove_cvref_t<A>*>(argument)...);
                }
            });
    }
    static void RemoveListener(std::string_view name, const void* owner) {
        Remove(name, owner, {});
    }

    static void Broadcast(std::string_view name) { Raise(name, Engine::ValueKind::None, nullptr); }
    template <class T>
    static void Broadcast(std::string_view name, const T& argument) {
        Raise(name, KindOf<T>(), &argument);
    }
    static void Broadcast(std::string_view name, const char* text) {
        Broadcast(name, std::string(text));
    }

    // Listeners of a name (for tests and the debug overlay).
    static int ListenerCount(std::string_view name);
    // Forgets every listener of every name.
    static void Cleanup();

private:
    struct Key {
        unsigned char bytes[16] = {};
        bool operator==(const Key& o) const;
    };
    template <class M>
    static Key KeyOf(M handler) {
        static_assert(sizeof(M) <= sizeof(Key::bytes));
        Key k;
        std::memcpy(k.bytes, &handler, sizeof(M));
        return k;
    }
    template <class C, class... A>
    static void Call(C* owner, void (C::*handler)(A...), const void* argument) {
        if constexpr (sizeof...(A) == 0) {
            (owner->*handler)();
        } else {
            (owner->*handler)(*static_cast<const std::remove_cvref_t<A>*>(argument)...);
        }
    }

    static void Add(std::string_view name, const void* owner, Key key, Engine::ValueKind kind,
                    std::function<void(const void*)> call);
    static void Remove(std::string_view name, const void* owner, Key key);
    static void Raise(std::string_view name, Engine::ValueKind kind, const void* argument);
};

}  // namespace Quarn::Messenger
