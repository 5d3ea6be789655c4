#pragma once
// Callback lists. A CallbackList is an ordered list of subscribers, empty when nobody listens;
// raising an empty one costs a test and nothing else. A Notification is the class-wide kind: it
// starts with one no-op subscriber, which stays for its whole life.
//
// A subscription is removed by the same owner and handler that added it. Subscribing or
// unsubscribing while the list is being raised is safe, from inside a handler too: a handler
// added during a raise is first called by the next raise, and one removed during it is not
// called again but lives until the raise ends (it may be the one that is running). A handler that
// throws does not cost the others their call: the raise calls every handler, then throws the first
// exception on to the code that raised it.
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Quarn::Engine {

// `kNoOp`: whether the list starts with a built-in no-op subscriber that no one can remove.
template <bool kNoOp, class... Args>
class BasicCallbackList {
public:
    BasicCallbackList() {
        if constexpr (kNoOp) Push(nullptr, {}, [](Args...) {});
    }

    using Handler = std::function<void(Args...)>;

    template <class C>
    void Add(C* owner, void (C::*method)(Args...)) {
        Push(owner, KeyOf(method), [owner, method](Args... args) { (owner->*method)(args...); });
    }
    template <class C>
    void Remove(C* owner, void (C::*method)(Args...)) {
        RemoveWhere(owner, KeyOf(method));
    }
    // A subscription by an owner with a callable; removed with Remove(owner).
    void Add(const void* owner, Handler handler) { Push(owner, {}, std::move(handler)); }
    void Remove(const void* owner) { RemoveWhere(owner, {}); }

    void Raise(Args... args) {
        if (entries_.size() != kFixed) RaiseAll(args...);  // else a built-in no-op at most
    }

    // Live subscribers (a notification's built-in no-op one included).
    int Count() const {
        int n = 0;
        for (const auto& e : entries_) n += e->removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return entries_.size() == kFixed; }

protected:
    void RaiseAll(Args... args) {
        ++raising_;
        std::exception_ptr fault;
        const std::size_t n = entries_.size();
        for (std::size_t i = kFixed; i < n; ++i) {
            // Each entry stays where it is while the list grows, so a running handler is never
            // moved; nor is it destroyed before the raise ends.
            Entry& e = *entries_[i];
            if (e.removed) continue;
            try {
                e.handler(args...);
            } catch (...) {
                if (!fault) fault = std::current_exception();
            }
        }
        if (--raising_ == 0 && dirty_) Compact();
        if (fault) std::rethrow_exception(fault);
    }

    struct Key {
        unsigned char bytes[16] = {};
        bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, 16) == 0; }
    };
    struct Entry {
        const void* owner;
        Key key;
        Handler handler;
        bool removed = false;
    };

    void Push(const void* owner, const Key& key, Handler handler) {
        entries_.push_back(std::make_unique<Entry>(Entry{owner, key, std::move(handler)}));
    }

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key::bytes));
        Key k;
        std::memcpy(k.bytes, &method, sizeof(M));
        return k;
    }

    void RemoveWhere(const void* owner, const Key& key) {
        for (std::size_t i = kFixed; i < entries_.size(); ++i) {
            Entry& e = *entries_[i];
            if (!e.removed && e.owner == owner && e.key == key) {
                e.removed = true;
                dirty_ = true;
                break;
            }
        }
        if (raising_ == 0 && dirty_) Compact();
    }

    void Compact() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        dirty_ = false;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    static constexpr std::size_t kFixed = kNoOp ? 1 : 0;  // leading entries no one can remove
    int raising_ = 0;
    bool dirty_ = false;
};

template <class... Args>
using CallbackList = BasicCallbackList<false, Args...>;
template <class... Args>
using Notification = BasicCallbackList<true, Args...>;

}  // namespace Quarn::Engine
