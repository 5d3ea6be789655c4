// Delayed calls by name: scheduling, cancelling and running the due calls of registered
// no-argument methods, in game time.
#include <algorithm>

#include "engine/object/GameCall.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Reflection.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

// Resolves the name once and keeps the method's record with the owner's id, not its pointer, so
// the owner may be destroyed while the call waits. An unknown name, or a method that takes an
// argument, is logged and nothing is queued.
void World::Schedule(Component& owner, std::string_view method, float delay, float repeat) {
    const MethodInfo* m = owner.Type().FindMethod(method);
    if (!m || m->argument != ValueKind::None) {
        Debug::LogError("Trying to Invoke method: " + owner.Type().name + "." +
                        std::string(method) + " couldn't be called.");
        return;
    }
    // The due time is absolute: a delay of 2 asked for at time 10 falls due at 12. A negative
    // repeat means a single call.
    invocations_.push_back(
        Invocation{owner.Id(), m, Time::time() + static_cast<double>(delay), repeat, false});
    owner.mayHaveInvocations_ = true;
}

void World::CancelInvocations(Component& owner, std::string_view method, bool all) {
    if (!owner.mayHaveInvocations_) return;
    if (all) owner.mayHaveInvocations_ = false;
    // Entries are only marked here, because RunInvocations may be walking the list by index when a
    // call cancels others; it erases them later.
    for (Invocation& inv : invocations_) {
        if (inv.target == owner.Id() && (all || inv.method->name == method)) inv.cancelled = true;
    }
}

bool World::Invoking(const Component& owner, std::string_view method, bool any) const {
    if (!owner.mayHaveInvocations_) return false;
    for (const Invocation& inv : invocations_) {
        if (!inv.cancelled && inv.target == owner.Id() && (any || inv.method->name == method))
            return true;
    }
    return false;
}

void World::RunInvocations() {
    const double now = Time::time();
    // Calls scheduled by a call are appended and first looked at next frame.
    const std::size_t n = invocations_.size();
    bool removed = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (invocations_[i].cancelled) {
            removed = true;
            continue;
        }
        if (now < invocations_[i].due) continue;
        auto* target = static_cast<Component*>(Object::Find(invocations_[i].target));
        const MethodInfo* m = invocations_[i].method;
        if (invocations_[i].repeat >= 0) {
            // Counts from the old due time, not from now, so lateness does not add up: due 1.0
            // with repeat 0.5, run at 1.2, is next due at 1.5. The minimum makes a repeat of 0
            // still advance.
            invocations_[i].due += static_cast<double>(std::max(invocations_[i].repeat, 0.0001f));
        } else {
            // Marked before the method runs, so that Invoking no longer counts this call from
            // inside it.
            invocations_[i].cancelled = true;
            removed = true;
        }
        // An object that is inactive when its call falls due misses the call.
        if (!target) {
            invocations_[i].cancelled = true;
            removed = true;
        } else if (target->gameObject().activeInHierarchy()) {
            GameCall(*target, m->name, [m, target] { m->invoke(*target, Value{}); });
        }
    }
    if (removed) std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

}  // namespace Quarn::Engine
