// The frame order and the step lists it walks: each step kind walks the components whose
// class overrides it, in the order they joined.
#include "engine/object/GameCall.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

namespace {
constexpr std::size_t Index(Step s) {
    return static_cast<std::size_t>(s);
}
}  // namespace

void World::Listen(Component& c) {
    for (std::size_t s = 0; s < kStepCount; ++s) {
        if (!(c.steps_ & (1u << s)) || c.stepSlot_[s] >= 0) continue;
        StepList& list = steps_[s];
        c.stepSlot_[s] = static_cast<std::int32_t>(list.items.size());
        list.items.push_back(&c);
    }
}

void World::Unlisten(Component& c) {
    for (std::size_t s = 0; s < kStepCount; ++s) {
        std::int32_t slot = c.stepSlot_[s];
        if (slot < 0) continue;
        StepList& list = steps_[s];
        list.items[static_cast<std::size_t>(slot)] = nullptr;
        c.stepSlot_[s] = -1;
        // Closed after a walk, or at once when half the list is holes: leaving costs the same
        // however many components leave.
        ++list.holes;
        if (list.walking == 0 && list.holes * 2 > list.items.size()) Compact(list);
    }
}

void World::Compact(StepList& list) {
    std::size_t s = static_cast<std::size_t>(&list - steps_.data());
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        c->stepSlot_[s] = static_cast<std::int32_t>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
}

void World::RunPendingStarts() {
    // A start step may enable further components; they start in this same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (!c) continue;
        pendingStarts_[i] = nullptr;
        c->startPending_ = false;
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        GameCall(*c, "Start", [c] { c->Start(); });
    }
    pendingStarts_.clear();
}

template <class F>
void World::WalkList(Step step, const char* stepName, F call) {
    StepList& list = steps_[Index(step)];
    ++list.walking;
    // Components added during the walk join it next time; removed ones leave a hole till then.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0, n = list.items.size(); i < n; ++i) {
        // Components lie apart on the heap: fetch the head of one a few places ahead (its
        // first two cache lines hold what a step usually reads first).
        if (i + kAhead < n) {
            if (const char* ahead = reinterpret_cast<const char*>(list.items[i + kAhead])) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
        }
        if (Component* c = list.items[i]) GameCall(*c, stepName, [c, &call] { call(*c); });
    }
    if (--list.walking == 0 && list.holes > 0) Compact(list);
}

void World::Walk(Step step) {
    switch (step) {
        case Step::FixedUpdate:
            WalkList(step, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
            break;
        case Step::Update:
            WalkList(step, "Update", [](Component& c) { c.Update(); });
            break;
        case Step::LateUpdate:
            WalkList(step, "LateUpdate", [](Component& c) { c.LateUpdate(); });
            break;
        default:
            break;
    }
}

void World::RaiseApplicationFocus(bool focused) {
    WalkList(Step::ApplicationFocus, "OnApplicationFocus",
             [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::RaiseApplicationPause(bool paused) {
    WalkList(Step::ApplicationPause, "OnApplicationPause",
             [paused](Component& c) { c.OnApplicationPause(paused); });
}

std::size_t World::StepListSize(Step step) const {
    return steps_[Index(step)].items.size() - steps_[Index(step)].holes;
}

void World::Frame() {
    Time::BeginFrame();
    RunPendingStarts();
    while (Time::NextFixedStep()) {
        Time::SetInFixedStep(true);
        Walk(Step::FixedUpdate);
        if (physicsStep) physicsStep();
        if (physicsEvents) physicsEvents();
        Time::SetInFixedStep(false);
    }
    for (const auto& step : inputSteps) {
        if (step) step();
    }
    if (downloads) downloads();
    RunPendingStarts();
    Walk(Step::Update);
    ResumeRoutines(false);
    RunInvocations();
    Walk(Step::LateUpdate);
    ResumeRoutines(true);
    ProcessDestroyQueue();
    if (levelCompletion) levelCompletion();
    ++frameIndex_;
}

void World::Run(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
}

}  // namespace Quarn::Engine
