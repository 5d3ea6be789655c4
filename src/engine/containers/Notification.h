#pragma once
// A class-wide notification: an ordered callback list that starts with one no-op subscriber,
// so raising it never tests for emptiness. A subscription is removed by the same owner and
// handler that added it. Subscribing or unsubscribing while it is being raised is safe: a
// handler added during a raise is first called by the next raise.
#include <cstring>
#include <functional>
#include <vector>

namespace Quarn::Engine {

template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    Notification() {
        entries_.push_back({nullptr, {}, [](Args...) {}});
    }

    template <class C>
    void Add(C* owner, void (C::*method)(Args...)) {
        entries_.push_back(
            {owner, KeyOf(method), [owner, method](Args... args) { (owner->*method)(args...); }});
    }
    template <class C>
    void Remove(C* owner, void (C::*method)(Args...)) {
        RemoveWhere(owner, KeyOf(method));
    }
    // A subscription by an owner with a callable; removed with Remove(owner).
    void Add(const void* owner, Handler handler) {
        entries_.push_back({owner, {}, std::move(handler)});
    }
    void Remove(const void* owner) { RemoveWhere(owner, {}); }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (entries_[i].handler) entries_[i].handler(args...);
        }
        if (--raising_ == 0 && dirty_) Compact();
    }

    // Live subscribers, the built-in no-op one included.
    int Count() const {
        int n = 0;
        for (const auto& e : entries_) n += e.handler ? 1 : 0;
        return n;
    }

private:
    struct Key {
        unsigned char bytes[16] = {};
        bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, 16) == 0; }
    };
    struct Entry {
        const void* owner;
        Key key;
        Handler handler;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key::bytes));
        Key k;
        std::memcpy(k.bytes, &method, sizeof(M));
        return k;
    }

    void RemoveWhere(const void* owner, const Key& key) {
        for (std::size_t i = 1; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.handler && e.owner == owner && e.key == key) {
                e.handler = nullptr;
                dirty_ = true;
                break;
            }
        }
        if (raising_ == 0 && dirty_) Compact();
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace Quarn::Engine
