// Routines: starting, stopping and resuming the coroutines that components own.
#include "engine/object/GameCall.h"
#include "engine/platform/Log.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

// A body that throws ends its routine.
void Routine::promise_type::unhandled_exception() {
    // Once this returns, the coroutine goes to its final suspend and reads as done, so whoever
    // resumed it frees the frame.
    ReportGameFault(ownerId, "routine");
}

// Takes over the frame: a refused routine is destroyed here, and one that finishes before its
// first wait gives back an empty handle.
RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.destroyPending_) {
        Debug::LogError("Routine couldn't be started because the game object '" + owner.name() +
                        "' is inactive!");
        h.destroy();
        return {};
    }
    auto& p = h.promise();
    p.owner = &owner;
    p.ownerId = owner.Id();
    p.id = nextRoutineId_++;
    // Skips 0 when the counter wraps, since a RoutineHandle with id 0 reads as empty.
    if (nextRoutineId_ == 0) nextRoutineId_ = 1;
    std::uint32_t id = p.id;
    p.running = true;
    h.resume();
    p.running = false;
    if (h.done() || p.stopped) {
        h.destroy();
        return {};
    }
    // Joins the list only after reaching a wait, so routines it started during its first run stand
    // before it.
    routines_.push_back(h);
    owner.mayHaveRoutines_ = true;
    return RoutineHandle(id);
}

// A running coroutine may not be destroyed, so it is only marked and its resumer frees it.
// Otherwise the slot is emptied rather than erased, which keeps the indexes of a walk in progress
// valid.
void World::EndRoutine(std::size_t index) {
    Routine::Handle h = routines_[index];
    if (!h) return;
    if (h.promise().running) {
        h.promise().stopped = true;  // freed when it suspends
        return;
    }
    h.destroy();
    routines_[index] = nullptr;
}

void World::StopRoutines(Component& owner) {
    // Most components never start one: ending theirs costs nothing.
    if (!owner.mayHaveRoutines_) return;
    owner.mayHaveRoutines_ = false;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i] && routines_[i].promise().owner == &owner) EndRoutine(i);
    }
}

void World::StopRoutine(std::uint32_t id) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i] && routines_[i].promise().id == id) EndRoutine(i);
    }
}

bool World::RoutineRunning(std::uint32_t id) const {
    for (const auto& h : routines_) {
        if (h && h.promise().id == id && !h.promise().stopped) return true;
    }
    return false;
}

// Called twice per frame: with false after the update step and with true after the late update
// step, when only end-of-frame waits are ready.
void World::ResumeRoutines(bool endOfFrame) {
    ++routinesWalking_;
    const double now = Time::time();
    const double real = Time::realtimeSinceStartup();
    // Fixed before the walk, so a routine started by another is first looked at in the next pass.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Routine::Handle h = routines_[i];
        if (!h) continue;
        auto& p = h.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::NextFrame:
                ready = !endOfFrame;
                break;
            case WaitKind::GameTime:
                // A wait of 0.5 begun at time 2.0 resumes in the first frame whose time reaches
                // 2.5, so it can run late but not early.
                ready = !endOfFrame && now >= p.until;
                break;
            case WaitKind::RealTime:
                ready = !endOfFrame && real >= p.until;
                break;
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::Condition:
                if (endOfFrame) break;
                try {
                    // The condition is called from here, outside the coroutine body, so what it
                    // throws would not reach unhandled_exception.
                    ready = p.condition(p.conditionState);
                } catch (...) {
                    // A condition that throws ends its routine, as its body would.
                    ReportGameFault(p.ownerId, "routine");
                    h.destroy();
                    routines_[i] = nullptr;
                    continue;
                }
                break;
        }
        if (!ready) continue;
        p.running = true;
        h.resume();
        p.running = false;
        // The routine may have started others, growing the list: index again.
        if (h.done() || p.stopped) {
            // The handle is a local copy and the promise lives in the coroutine's frame, so both
            // outlast a reallocation of the list.
            h.destroy();
            routines_[i] = nullptr;
        }
    }
    if (--routinesWalking_ == 0) {
        // Empty slots are removed only when the outermost walk ends, as erasing earlier would
        // shift entries under another walk.
        std::erase(routines_, Routine::Handle{});
    }
}

}  // namespace Quarn::Engine
