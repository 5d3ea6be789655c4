#pragma once
// The game's array: absent, or a shared handle to a growable sequence. Copying an Array shares
// the sequence (as a field-by-field copy of a record shares its arrays); replacing one side's
// array leaves the other alone.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace Quarn::Engine {

namespace Detail {
// std::vector<bool> hands out proxies, not references; a bool array keeps real bools.
struct BoolSlot {
    bool value = false;
    BoolSlot() = default;
    BoolSlot(bool v) : value(v) {}
    operator bool() const { return value; }
    bool operator==(const BoolSlot&) const = default;
};
template <class T>
struct ArraySlot {
    using type = T;
};
template <>
struct ArraySlot<bool> {
    using type = BoolSlot;
};
}  // namespace Detail

template <class T>
class Array {
public:
    using Slot = typename Detail::ArraySlot<T>::type;

    Array() = default;
    Array(std::nullptr_t) {}
    Array(std::initializer_list<T> items)
        : items_(std::make_shared<std::vector<Slot>>(items.begin(), items.end())) {}
    explicit Array(std::vector<Slot> items)
        : items_(std::make_shared<std::vector<Slot>>(std::move(items))) {}

    // A new array of n default values.
    static Array New(std::size_t n) { return Array(std::vector<Slot>(n)); }

    bool IsNull() const { return !items_; }
    explicit operator bool() const { return items_ != nullptr; }
    bool operator==(std::nullptr_t) const { return !items_; }

    // Length of the array; an absent array has none.
    int Length() const { return items_ ? static_cast<int>(items_->size()) : 0; }
    T& operator[](int i) { return Ref((*items_)[static_cast<std::size_t>(i)]); }
    const T& operator[](int i) const { return Ref((*items_)[static_cast<std::size_t>(i)]); }

    std::vector<Slot>& Items() { return *items_; }
    const std::vector<Slot>& Items() const { return *items_; }
    auto begin() const { return items_ ? items_->begin() : Empty().begin(); }
    auto end() const { return items_ ? items_->end() : Empty().end(); }

    // True when both name the same sequence (or both are absent).
    bool SameAs(const Array& o) const { return items_ == o.items_; }
    // Element-wise equality; absent equals only absent.
    bool ContentEquals(const Array& o) const {
        if (!items_ || !o.items_) return !items_ && !o.items_;
        return *items_ == *o.items_;
    }

private:
    static T& Ref(Slot& s) {
        if constexpr (std::is_same_v<T, bool>)
            return s.value;
        else
            return s;
    }
    static const T& Ref(const Slot& s) {
        if constexpr (std::is_same_v<T, bool>)
            return s.value;
        else
            return s;
    }
    static const std::vector<Slot>& Empty() {
        static const std::vector<Slot> empty;
        return empty;
    }
    std::shared_ptr<std::vector<Slot>> items_;
};

}  // namespace Quarn::Engine
