#pragma once
// The running world: it owns every scene object and runs the frame. One frame, in order:
//
//   1. before-first-frame steps of components enabled since the last frame;
//   2. fixed physics steps to catch up with game time, each: physics steps of components, the
//      physics world's step, then its trigger and contact notifications;
//   3. input and pointer events, then the downloads finished since the last frame;
//   4. before-first-frame steps of components enabled during 2 and 3, then frame steps;
//   5. resumed routines and due delayed calls;
//   6. after-frame steps;
//   7. end-of-frame routines;
//   8. deferred destruction;
//   9. level-load completion.
//
// A component's creation step runs once, when its object is first active in the hierarchy,
// followed by its enable step; a level's objects are all created before any of them is woken,
// so all creation steps of a level run before any of its before-first-frame steps.
//
// Every call into game code (steps, delayed calls, calls by name, routines, hook calls) goes
// through GameCall: a throw is one exception line, and the frame, the neighbours' steps and
// destruction go on as if it had not happened.
//
// The parts live in files of their own: Frame.cpp (the frame order and the step lists),
// Lifecycle.cpp, Destruction.cpp, Routines.cpp, DelayedCalls.cpp, and World.cpp (objects,
// roots, construction, reset).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/world/Routine.h"

namespace Quarn::Engine {

struct MethodInfo;
class LevelManager;

class World {
public:
    static World& Get();

    void Frame();
    // Runs n frames.
    void Run(int frames);
    // Destroys every object, kept ones included, and clears every schedule: a fresh world.
    void Reset();
    // Whether Reset is tearing everything down: what would tell the survivors of a destruction
    // has no survivors to tell.
    bool Resetting() const { return resetting_; }

    // Slots for the subsystems that join the frame later.
    std::function<void()> physicsStep;      // the physics world's step
    std::function<void()> physicsEvents;    // its trigger and contact notifications
    std::function<void()> downloads;        // finished downloads picked up
    std::function<void()> levelCompletion;  // polled at the very end of the frame
    // The input step's stages, run in this order, each filled by what it belongs to: a script
    // that injects as the devices would, the devices (keys, pads, axes), then the pointer's
    // events, whose handlers see the keys of their frame.
    enum InputStage { kScriptInput, kDeviceInput, kPointerInput, kInputStages };
    std::array<std::function<void()>, kInputStages> inputSteps;

    // Root objects of the running world in order (kept objects included).
    const std::vector<Transform*>& Roots() const;
    // All objects, templates excluded.
    int ObjectCount() const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    GameObject* Find(std::string_view path) const;
    // The first active object of that name anywhere, in hierarchy order.
    GameObject* FindByName(std::string_view name) const;
    // Active objects with the tag, in hierarchy order: the first, or all of them.
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;

    // Raised by the window (or injected in headless runs) to every component that listens.
    void RaiseApplicationFocus(bool focused);
    void RaiseApplicationPause(bool paused);

    std::int64_t FrameIndex() const { return frameIndex_; }
    // How many components a step walks at the moment (tests and benchmarks).
    std::size_t StepListSize(Step step) const;

    // Level construction: objects created while a level is being built get no lifecycle until
    // the builder wakes them all at once.
    void BeginConstruction() { ++constructing_; }
    void EndConstruction(const std::vector<GameObject*>& roots);
    bool Constructing() const { return constructing_ > 0; }
    // Takes a never-woken root out of the running world's roots: a template's hidden tree.
    void Hide(GameObject& root);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class RoutineHandle;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);
    friend void DestroyImmediate(GameObject&);
    friend void DestroyImmediate(Component&);
    World();

    struct StepList {
        std::vector<Component*> items;  // with holes (null) where components left
        std::size_t holes = 0;
        int walking = 0;
    };
    struct Invocation {
        ObjectId target;
        const MethodInfo* method;
        double due;
        float repeat;  // < 0: once
        bool cancelled;
    };

    GameObject& Adopt(std::unique_ptr<GameObject> object);
    void AddRoot(Transform& t, int index = -1);
    void RemoveRoot(Transform& t);
    void CloseRootHoles() const;

    // Lifecycle
    // The object became active in the hierarchy; doomed when an ancestor was destroyed during
    // its own creation.
    void Activate(GameObject& object, bool doomed = false);
    void Deactivate(GameObject& object);  // object became inactive in the hierarchy
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void Mute(Component& c);  // out of the step lists and the first-frame steps, still enabled
    void Listen(Component& c);
    void Unlisten(Component& c);
    void RunPendingStarts();
    void Walk(Step step);
    template <class F>
    void WalkList(Step step, const char* stepName, F call);
    void Compact(StepList& list);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void Teardown(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void ProcessDestroyQueue();

    // Routines and delayed calls
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutines(Component& owner);
    void StopRoutine(std::uint32_t id);
    void ResumeRoutines(bool endOfFrame);
    void EndRoutine(std::size_t index);
    bool RoutineRunning(std::uint32_t id) const;
    void Schedule(Component& owner, std::string_view method, float delay, float repeat);
    void CancelInvocations(Component& owner, std::string_view method, bool all);
    bool Invoking(const Component& owner, std::string_view method, bool any) const;
    void RunInvocations();

    std::vector<std::unique_ptr<GameObject>> objects_;
    // In order, with holes (null) where roots were removed; Roots() closes them.
    mutable std::vector<Transform*> roots_;
    bool resetting_ = false;
    mutable std::size_t rootHoles_ = 0;
    std::size_t hiddenObjects_ = 0;  // in templates' trees
    std::array<StepList, kStepCount> steps_;
    std::vector<Component*> pendingStarts_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<Routine::Handle> routines_;
    std::vector<Invocation> invocations_;
    std::uint32_t nextRoutineId_ = 1;
    int routinesWalking_ = 0;
    int constructing_ = 0;
    std::int64_t frameIndex_ = 0;
};

// Destruction takes effect at the end of the frame: the object, all its components and
// children. The immediate forms act at once.
void Destroy(GameObject& object);
void Destroy(Component& component);
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);
// Marks a root object (or the root of the given object) to survive level loads.
void DontDestroyOnLoad(GameObject& object);

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Transform* r : roots_) {
        if (!r) continue;
        if (T* c = r->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    }
    return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    std::vector<T*> part;
    for (Transform* r : roots_) {
        if (!r) continue;
        r->gameObject().GetComponentsInChildren<T>(part, includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
}

}  // namespace Quarn::Engine
