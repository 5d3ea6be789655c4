#pragma once
// A weak handle to a scene object or component: reads as null once its target is destroyed.
#include <type_traits>

#include "engine/object/Object.h"

namespace Quarn::Engine {

template <class T>
class Handle {
public:
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? target->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return static_cast<T*>(Object::Find(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace Quarn::Engine
