#pragma once
// The physics world: the engine's one Bullet world. It exists while bodies or colliders are in
// it, and joins the frame through the world's physics step slot, so each fixed step runs:
//
//   1. Sync: bodies and shapes changed since the last step are built again, and a transform
//      moved by code moves its body (a dynamic body is teleported, a kinematic one is driven
//      there, a static collider is moved). Static and trigger colliders watch their transforms,
//      so only those moved (or below a moved one) are looked at, and their layers are read as
//      the step meets their pairs: thousands that stand still cost nothing;
//   2. one Bullet step of exactly the physics step length (no substeps, no interpolation, no
//      wall clock), so the same inputs give bit-identical poses;
//   3. dynamic bodies' poses written back to their transforms.
//
// Trigger and contact notifications are gathered from the step's contact pairs after it, and
// delivered through the world's physics event slot in the order of the pairs' collider ids:
// enter when a pair first touches, stay every step it goes on touching, exit once it no longer
// does, or once either collider has left the world (disabled, deactivated or destroyed). A pair
// whose bodies are all asleep stays touching but hears no stay until one wakes. A trigger pair
// touches while the shapes overlap; a contact pair while Bullet keeps contact points for it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics.h"

class btDiscreteDynamicsWorld;

namespace Quarn::Engine {

namespace PhysicsBullet {
class Action;
btDiscreteDynamicsWorld* World();
}  // namespace PhysicsBullet

class Collider;
class Rigidbody;
class Transform;

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float seconds);
    // Trigger and contact notifications of the last step.
    void DispatchEvents();
    // A collider being destroyed: its partners hear the end of their pairs now, while it is
    // still there to be named.
    void EndPairs(Collider& c);
    // Builds what was added or changed, then moves what transforms moved by code.
    void Sync();
    void Rebuild();
    void SyncTransforms();
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask, bool hitTriggers, const Rigidbody* ignore);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 value);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    // Layers outside 0..31 count as layer 0.
    bool LayersMeet(int a, int b) const;

    void AddAction(PhysicsBullet::Action& action);
    void RemoveAction(PhysicsBullet::Action& action);

    // What is in the world (tests and benchmarks).
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ColliderCount() const { return colliders_.size(); }
    bool Running() const { return impl_ != nullptr; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend btDiscreteDynamicsWorld* PhysicsBullet::World();
    struct Impl;
    PhysicsWorld();

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void MarkDirty(Collider& c);
    void MarkDirty(Rigidbody& b);
    void Start();
    void StopIfEmpty();
    void ReleaseStatic(Collider& c);
    void ReleaseBody(Rigidbody& b);
    void BuildStatic(Collider& c, bool partOfBody);
    void BuildBody(Rigidbody& b);
    void WriteBack();
    void SyncCollider(Collider& c);
    static Rigidbody* OwnerOf(const Collider& c);
    void GatherPairs();

    // A touching pair of colliders, a's id below b's; its points lie in the point buffers.
    struct Pair {
        ObjectId a;
        ObjectId b;
        // The objects of the bodies the colliders are parts of, where those are not the
        // colliders' own: they hear the pair too, its end included.
        ObjectId bodyA;
        ObjectId bodyB;
        int layerA = 0;  // the colliders' objects' layers: a move to another ends the pair
        int layerB = 0;
        bool trigger = false;
        bool asleep = false;
        Vector3 velocity{};  // a's relative to b's before the step
        Vector3 impulse{};   // applied to a
        std::size_t first = 0;
        std::size_t count = 0;
    };
    enum class Phase : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        Pair pair;
    };
    // Tells one side of a pair (its collider's object, then its body's) about the event; a
    // leaving side is one whose collider is being destroyed.
    void Deliver(const Event& e, int side, bool leaving);
    // Reused from step to step.
    std::vector<Pair> pairs_;    // touching after the last dispatch, in id order
    std::vector<Pair> current_;  // touching after this step
    std::vector<Event> events_;
    std::vector<ContactPoint> pointsA_;  // as seen from a
    std::vector<ContactPoint> pointsB_;  // as seen from b

    std::unique_ptr<Impl> impl_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Transform*> moved_;  // reused
    std::vector<Transform*> reparented_;
    std::vector<Collider*> below_;
    std::vector<PhysicsBullet::Action*> actions_;
    std::uint64_t parentChanges_ = 0;          // the hierarchy's count when last looked at
    std::array<std::uint32_t, 32> ignored_{};  // per layer, the layers it does not meet
    bool dirty_ = false;
    int rebalanceIn_ = 0;  // steps until the broadphase's trees are balanced again
    Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace Quarn::Engine
