#pragma once
// Routines: C++20 coroutines owned by a component.
//
//     Routine MnUpdate::IntervalLoop() {
//         for (;;) {
//             onUpdateInterval.Raise();
//             co_await WaitForSecondsRealtime{interval};
//         }
//     }
//     StartRoutine(IntervalLoop());
//
// A started routine runs at once up to its first wait. The world resumes waiting routines once
// per frame after the frame steps (end-of-frame waits after the after-frame steps). A routine
// ends when its owner is deactivated or destroyed, or when it is stopped; its frame is freed
// then. Waiting allocates nothing.
#include <coroutine>
#include <cstdint>
#include <utility>

#include "engine/object/Object.h"
#include "engine/world/Time.h"

namespace Quarn::Engine {

class Component;

enum class WaitKind : std::uint8_t { NextFrame, GameTime, RealTime, EndOfFrame, Condition };

class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        WaitKind wait = WaitKind::NextFrame;
        double until = 0;
        bool (*condition)(const void*) = nullptr;
        const void* conditionState = nullptr;
        Component* owner = nullptr;
        ObjectId ownerId;  // for reporting a body that throws after destroying its owner
        std::uint32_t id = 0;
        bool stopped = false;
        bool running = false;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// A started routine, for stopping it; reads as not running once it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint32_t id) : id_(id) {}
    std::uint32_t Id() const { return id_; }
    bool IsRunning() const;
    explicit operator bool() const { return id_ != 0; }

private:
    std::uint32_t id_ = 0;
};

namespace Detail {
template <WaitKind Kind>
struct Wait {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Kind;
        if constexpr (Kind == WaitKind::GameTime) p.until = Time::time() + seconds;
        if constexpr (Kind == WaitKind::RealTime) p.until = Time::realtimeSinceStartup() + seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace Detail

// Game seconds, affected by the time scale.
struct WaitForSeconds : Detail::Wait<WaitKind::GameTime> {
    explicit WaitForSeconds(float s) { seconds = static_cast<double>(s); }
};
// Real seconds, unaffected by any time scale.
struct WaitForSecondsRealtime : Detail::Wait<WaitKind::RealTime> {
    explicit WaitForSecondsRealtime(float s) { seconds = static_cast<double>(s); }
};
struct NextFrame : Detail::Wait<WaitKind::NextFrame> {};
struct WaitForEndOfFrame : Detail::Wait<WaitKind::EndOfFrame> {};

// Waits until the condition holds; checked once per frame with the other waits. The condition
// lives in the routine's frame, so waiting on it allocates nothing.
template <class F>
struct WaitUntil {
    F condition;
    explicit WaitUntil(F f) : condition(std::move(f)) {}
    bool await_ready() { return condition(); }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Condition;
        p.condition = [](const void* state) {
            return (*static_cast<F*>(const_cast<void*>(state)))();
        };
        p.conditionState = &condition;
    }
    void await_resume() const noexcept {}
};

}  // namespace Quarn::Engine
