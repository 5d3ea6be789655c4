#include "engine/world/World.h"

#include <algorithm>
#include <cassert>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

namespace {
constexpr std::size_t Index(Step s) {
    return static_cast<std::size_t>(s);
}
}  // namespace

// Never destroyed: the process ends without running destruction steps of what is left, after
// the other statics that those steps would use are gone.
World& World::Get() {
    static World& world = *new World;
    return world;
}

World::World() {
    for (StepList& l : steps_) l.items.reserve(1024);
    pendingStarts_.reserve(1024);
    destroyQueue_.reserve(256);
    routines_.reserve(1024);
    invocations_.reserve(256);
    Application::onFocusChanged.Add(this, &World::RaiseApplicationFocus);
    Application::onPauseChanged.Add(this, &World::RaiseApplicationPause);
}

GameObject& World::Adopt(std::unique_ptr<GameObject> object) {
    GameObject& g = *object;
    g.worldSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    AddRoot(g.transform());
    return g;
}

int World::ObjectCount() const {
    return static_cast<int>(objects_.size());
}

void World::AddRoot(Transform& t, int index) {
    if (index < 0 || index > static_cast<int>(roots_.size()))
        index = static_cast<int>(roots_.size());
    roots_.insert(roots_.begin() + index, &t);
}

void World::RemoveRoot(Transform& t) {
    auto it = std::find(roots_.begin(), roots_.end(), &t);
    if (it != roots_.end()) roots_.erase(it);
}

GameObject* World::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Transform* r : roots_) {
        if (r->gameObject().name != first) continue;
        if (slash == std::string_view::npos) return &r->gameObject();
        if (Transform* t = r->Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// ---- lifecycle ----

void World::Activate(GameObject& g) {
    if (g.activeInHierarchy_ || !g.activeSelf_ || g.destroyPending_) return;
    g.activeInHierarchy_ = true;
    g.constructing_ = false;
    // Index loops: a creation step may add components or children.
    for (std::size_t i = 0; i < g.components_.size() && g.activeInHierarchy_; ++i) {
        Component& c = *g.components_[i];
        if (c.destroyPending_) continue;
        Wake(c);
        if (c.enabled_ && g.activeInHierarchy_ && !c.destroyPending_) Enable(c);
    }
    for (std::size_t i = 0; i < g.transform_->children_.size() && g.activeInHierarchy_; ++i) {
        Activate(g.transform_->children_[i]->gameObject());
    }
}

void World::Deactivate(GameObject& g) {
    if (!g.activeInHierarchy_) return;
    g.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (c.live_) Disable(c);
        StopRoutines(c);
    }
    for (std::size_t i = 0; i < g.transform_->children_.size(); ++i) {
        Deactivate(g.transform_->children_[i]->gameObject());
    }
}

void World::Wake(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.Awake();
}

void World::Enable(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    Listen(c);
    if (!c.started_ && !c.startPending_) {
        c.startPending_ = true;
        c.startSlot_ = static_cast<std::int32_t>(pendingStarts_.size());
        pendingStarts_.push_back(&c);
    }
    c.OnEnable();
}

void World::Disable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    Unlisten(c);
    c.OnDisable();
}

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
        list.dirty = true;
        if (list.walking == 0) Compact(list);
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
    list.dirty = false;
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
        c->Start();
    }
    pendingStarts_.clear();
}

namespace {
// A step that throws is reported and the walk goes on with the next component.
template <class F>
void Guarded(Component& c, const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(c.Type().name + "." + step + " on '" + c.name() + "': " + e.what());
    }
}
}  // namespace

template <class F>
void World::WalkList(Step step, const char* stepName, F call) {
    StepList& list = steps_[Index(step)];
    ++list.walking;
    // Components added during the walk join it next time; removed ones leave a hole till then.
    for (std::size_t i = 0, n = list.items.size(); i < n; ++i) {
        if (Component* c = list.items[i]) Guarded(*c, stepName, [c, &call] { call(*c); });
    }
    if (--list.walking == 0 && list.dirty) Compact(list);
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
    return steps_[Index(step)].items.size();
}

void World::EndConstruction(const std::vector<GameObject*>& roots) {
    assert(constructing_ > 0);
    if (--constructing_ > 0) return;
    for (GameObject* g : roots) {
        g->constructing_ = false;
        std::vector<Transform*> stack{&g->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject().constructing_ = false;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    for (GameObject* g : roots) {
        if (!g->transform().parent() || g->transform().parent()->gameObject().activeInHierarchy())
            Activate(*g);
    }
}

// ---- frame ----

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
    if (inputEvents) inputEvents();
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

// ---- destruction ----

void Destroy(GameObject& object) {
    World::Get().QueueDestroy(object);
}

void Destroy(Component& component) {
    World::Get().QueueDestroy(component);
}

void World::QueueDestroy(GameObject& object) {
    if (object.destroyPending_) return;
    std::vector<Transform*> stack{&object.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().destroyPending_ = true;
        for (Transform* c : t->children_) stack.push_back(c);
    }
    destroyQueue_.push_back(object.Id());
}

void World::QueueDestroy(Component& component) {
    if (&component == &component.gameObject().transform()) {
        Debug::LogError("Destroying a transform is not permitted; destroy its object instead");
        return;
    }
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyQueue_.push_back(component.Id());
}

void DestroyImmediate(GameObject& object) {
    World::Get().DestroyNow(object);
}

void DestroyImmediate(Component& component) {
    if (&component == &component.gameObject().transform()) return;
    World::Get().DestroyNow(component);
}

void DontDestroyOnLoad(GameObject& object) {
    object.MarkKeptOnLoad();
}

void World::ProcessDestroyQueue() {
    // Destruction steps may queue more; handle those too, in order.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = Object::Find(destroyQueue_[i]);  // null when already gone
        if (auto* g = dynamic_cast<GameObject*>(o)) {
            DestroyNow(*g);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            DestroyNow(*c);
        }
    }
    destroyQueue_.clear();
}

// A component's own teardown: disable, end its routines and calls, destruction step.
void World::Teardown(Component& c) {
    c.destroyPending_ = true;
    if (c.live_) Disable(c);
    StopRoutines(c);
    CancelInvocations(c, {}, true);
    if (c.awoken_) c.OnDestroy();
    if (c.startPending_) {
        pendingStarts_[static_cast<std::size_t>(c.startSlot_)] = nullptr;
        c.startPending_ = false;
    }
}

void World::DestroyNow(Component& c) {
    auto& list = c.owner_->components_;
    auto owned = [&c](const auto& p) { return p.get() == &c; };
    if (std::find_if(list.begin(), list.end(), owned) == list.end()) return;
    Teardown(c);
    // The destruction step may have changed the list: look again.
    list.erase(std::find_if(list.begin(), list.end(), owned));
}

void World::DestroyNow(GameObject& g) {
    // Children first, so that a parent's destruction steps still see its own components.
    Deactivate(g);
    g.destroyPending_ = true;
    while (!g.transform_->children_.empty())
        DestroyNow(g.transform_->children_.back()->gameObject());
    for (std::size_t i = g.components_.size(); i-- > 0;) Teardown(*g.components_[i]);
    g.transform_->Unlink();
    std::size_t slot = g.worldSlot_;
    assert(slot < objects_.size() && objects_[slot].get() == &g);
    std::unique_ptr<GameObject> doomed = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->worldSlot_ = slot;
    }
    objects_.pop_back();
}

void World::Reset() {
    while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());
    while (!objects_.empty()) DestroyNow(*objects_.back());  // objects kept out of the roots
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]) routines_[i].destroy();
    }
    routines_.clear();
    invocations_.clear();
    pendingStarts_.clear();
    destroyQueue_.clear();
    for (StepList& l : steps_) l.items.clear();
    physicsStep = physicsEvents = inputEvents = levelCompletion = nullptr;
    frameIndex_ = 0;
}

// ---- routines ----

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(std::string("Routine ended by exception: ") + e.what());
    } catch (...) {
        Debug::LogException("Routine ended by an unknown exception");
    }
}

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
    p.id = nextRoutineId_++;
    if (nextRoutineId_ == 0) nextRoutineId_ = 1;
    std::uint32_t id = p.id;
    p.running = true;
    h.resume();
    p.running = false;
    if (h.done() || p.stopped) {
        h.destroy();
        return {};
    }
    routines_.push_back(h);
    return RoutineHandle(id);
}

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

void World::StopRoutines(const Component& owner) {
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

void World::ResumeRoutines(bool endOfFrame) {
    ++routinesWalking_;
    const double now = Time::time();
    const double real = Time::realtimeSinceStartup();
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
                ready = !endOfFrame && now >= p.until;
                break;
            case WaitKind::RealTime:
                ready = !endOfFrame && real >= p.until;
                break;
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::Condition:
                ready = !endOfFrame && p.condition(p.conditionState);
                break;
        }
        if (!ready) continue;
        p.running = true;
        h.resume();
        p.running = false;
        // The routine may have started others, growing the list: index again.
        if (h.done() || p.stopped) {
            h.destroy();
            routines_[i] = nullptr;
        }
    }
    if (--routinesWalking_ == 0) {
        std::erase(routines_, Routine::Handle{});
    }
}

// ---- delayed calls ----

void World::Schedule(Component& owner, std::string_view method, float delay, float repeat) {
    const MethodInfo* m = owner.Type().FindMethod(method);
    if (!m || m->argument != ValueKind::None) {
        Debug::LogError("Trying to Invoke method: " + owner.Type().name + "." +
                        std::string(method) + " couldn't be called.");
        return;
    }
    invocations_.push_back(
        Invocation{owner.Id(), m, Time::time() + static_cast<double>(delay), repeat, false});
}

void World::CancelInvocations(const Component& owner, std::string_view method, bool all) {
    for (Invocation& inv : invocations_) {
        if (inv.target == owner.Id() && (all || inv.method->name == method)) inv.cancelled = true;
    }
}

bool World::Invoking(const Component& owner, std::string_view method, bool any) const {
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
            invocations_[i].due += static_cast<double>(std::max(invocations_[i].repeat, 0.0001f));
        } else {
            invocations_[i].cancelled = true;
            removed = true;
        }
        // An object that is inactive when its call falls due misses the call.
        if (!target) {
            invocations_[i].cancelled = true;
            removed = true;
        } else if (target->gameObject().activeInHierarchy()) {
            m->invoke(*target, Value{});
        }
    }
    if (removed) std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

}  // namespace Quarn::Engine
