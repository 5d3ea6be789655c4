#pragma once
// The physics world: the engine's one Bullet world. It exists while bodies or colliders are in
// it, and joins the frame through the world's physics step slot, so each fixed step runs:
//
//   1. Sync: bodies and shapes changed since the last step are built again, and a transform
//      moved by code moves its body (a dynamic body is teleported, a kinematic one is driven
//      there, a static collider is moved);
//   2. one Bullet step of exactly the physics step length (no substeps, no interpolation, no
//      wall clock), so the same inputs give bit-identical poses;
//   3. dynamic bodies' poses written back to their transforms.
//
// Contact and trigger notifications join later, queued during the step and delivered after it
// through the world's physics event slot.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace Quarn::Engine {

class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float seconds);
    // Builds what was added or changed, then moves what transforms moved by code.
    void Sync();
    void Rebuild();
    void SyncTransforms();
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask, bool hitTriggers);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 value);

    // What is in the world (tests and benchmarks).
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ColliderCount() const { return colliders_.size(); }
    bool Running() const { return impl_ != nullptr; }

private:
    friend class Collider;
    friend class Rigidbody;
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
    void BuildStatic(Collider& c);
    void BuildBody(Rigidbody& b);
    void WriteBack();
    static Rigidbody* OwnerOf(const Collider& c);

    std::unique_ptr<Impl> impl_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    bool dirty_ = false;
    int rebalanceIn_ = 0;  // steps until the broadphase's trees are balanced again
    Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace Quarn::Engine
