#pragma once
// Components: the units of behaviour on a scene object. A component acts only while it is
// enabled and its object is active in the hierarchy. The world walks, for each step kind, only
// the components whose class overrides that step.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/Handle.h"
#include "engine/object/Object.h"

namespace Quarn::Engine {

class GameObject;
class Transform;
class Routine;
class Collider;
struct Collision;
class RoutineHandle;
struct TypeInfo;

// Steps that the world walks from contiguous lists, in list order.
enum class Step : std::uint8_t {
    FixedUpdate,
    Update,
    LateUpdate,
    ApplicationFocus,
    ApplicationPause,
    Count
};
inline constexpr std::size_t kStepCount = static_cast<std::size_t>(Step::Count);
using StepMask = std::uint8_t;
// Not a walked step: set for classes that override any trigger or contact notification, so the
// physics world tells only those.
static_assert(kStepCount < 8, "a step mask holds the walked steps and the physics events bit");
inline constexpr StepMask kPhysicsEventsStep = 1u << kStepCount;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object that is active in the hierarchy, and its enable step has run.
    bool isActiveAndEnabled() const { return live_; }
    bool DestroyPending() const { return destroyPending_; }
    // Whether the class overrides a trigger or contact notification.
    bool HearsPhysicsEvents() const { return (steps_ & kPhysicsEventsStep) != 0; }

    const TypeInfo& Type() const { return *type_; }

    // Routines owned by this component: they end when it is deactivated, destroyed or stopped.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Delayed calls of this component's registered no-argument methods, in game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Lifecycle steps; see World for the order in which they run. They are public, and must
    // stay public in overrides, so that StepsOf can see which ones a class overrides; only the
    // world calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Trigger and contact notifications, raised after each physics step to the components of
    // both objects of a pair (the collider's object and, if elsewhere, its body's object).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

protected:
    Component();

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    StepMask steps_ = 0;
    std::array<std::int32_t, kStepCount> stepSlot_{};
    std::int32_t startSlot_ = -1;  // place in the world's pending first-frame steps
    bool enabled_ = true;
    bool live_ = false;  // enable step ran, disable step not yet
    bool awoken_ = false;
    bool started_ = false;
    bool startPending_ = false;
    bool destroyPending_ = false;
    // Set while the world may hold routines or delayed calls of this component, so that
    // deactivating or destroying one that has none does not search for them.
    bool mayHaveRoutines_ = false;
    bool mayHaveInvocations_ = false;
};

// Which walked steps a component class overrides, found at compile time.
template <class T>
constexpr StepMask StepsOf() {
    StepMask m = 0;
    auto bit = [&m](bool overridden, Step s) {
        if (overridden) m |= static_cast<StepMask>(1u << static_cast<unsigned>(s));
    };
    bit(!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>, Step::FixedUpdate);
    bit(!std::is_same_v<decltype(&T::Update), void (Component::*)()>, Step::Update);
    bit(!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>, Step::LateUpdate);
    bit(!std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>,
        Step::ApplicationFocus);
    bit(!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>,
        Step::ApplicationPause);
    if (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
        !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
        !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)> ||
        !std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)> ||
        !std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)> ||
        !std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>)
        m |= kPhysicsEventsStep;
    return m;
}

}  // namespace Quarn::Engine
