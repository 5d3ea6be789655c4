#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

#include "engine/object/GameCall.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

namespace {

using PhysicsBullet::ColliderOf;
using PhysicsBullet::Finite;
using PhysicsBullet::FromBt;
using PhysicsBullet::kGroupBodyTrigger;
using PhysicsBullet::kGroupDynamic;
using PhysicsBullet::kGroupKinematic;
using PhysicsBullet::kGroupStatic;
using PhysicsBullet::kGroupTrigger;
using PhysicsBullet::kMaskBodyTrigger;
using PhysicsBullet::kMaskDynamic;
using PhysicsBullet::kMaskKinematic;
using PhysicsBullet::kMaskStatic;
using PhysicsBullet::kMaskTrigger;
using PhysicsBullet::ToBt;

constexpr int kRebalanceAfter = 64;

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// A non-finite pose put on a transform by code would poison the world: it is refused with an
// error line, and the transform goes back to the last good one.
bool RefusePose(Transform& t, Vector3 p, Quaternion q, Vector3 good, Quaternion goodRotation) {
    if (Finite(p) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
        std::isfinite(q.w))
        return false;
    Debug::LogError("Physics: refused a non-finite pose on \"" + t.gameObject().name +
                    "\"; it keeps its last good one");
    t.SetPositionAndRotation(good, goodRotation);
    return true;
}

// Where Bullet holds a body whose object has that pose: at its centre of mass.
btTransform BodyPose(const Rigidbody& b, Vector3 position, Quaternion rotation) {
    return btTransform(ToBt(rotation), ToBt(position + rotation * b.centerOfMass()));
}

// The centre of a compound's children, each weighted by the volume of its bounds (or all alike
// when they are flat); the origin when it has none.
Vector3 CentreOfVolume(const btCompoundShape& compound) {
    btVector3 sum(0, 0, 0);
    btVector3 plain(0, 0, 0);
    btScalar volume = 0;
    int n = compound.getNumChildShapes();
    if (n == 1) return FromBt(compound.getChildTransform(0).getOrigin());
    for (int i = 0; i < n; ++i) {
        btVector3 lo;
        btVector3 hi;
        compound.getChildShape(i)->getAabb(compound.getChildTransform(i), lo, hi);
        btVector3 size = hi - lo;
        btScalar v = size.x() * size.y() * size.z();
        sum += (lo + hi) * btScalar(0.5) * v;
        plain += (lo + hi) * btScalar(0.5);
        volume += v;
    }
    if (n == 0) return {};
    return FromBt(volume > 0 ? sum / volume : plain / btScalar(n));
}

// Friction and bounciness of a contact: the mean of the two colliders' (a body's parts each
// keep their own), where Bullet would take one for a whole body and multiply the frictions.
const Collider* MaterialOf(const btCollisionObjectWrapper* w) {
    if (const void* own = w->getCollisionShape()->getUserPointer())
        return static_cast<const Collider*>(own);
    const btCollisionShape* top = w->getCollisionObject()->getCollisionShape();
    return top->isCompound() ? nullptr : static_cast<const Collider*>(top->getUserPointer());
}

// A contact on a mesh triangle's edge that it shares with a neighbour in its plane (or over a
// convex fold) takes the triangle's own normal: Bullet's contact with that edge points any
// way, so a body sliding over the seams of a road would catch on them, bump and turn. Bullet's
// edge utility does it, over the edges the mesh collider worked out; it reads them from the
// object's own shape, so a mesh that is part of a kinematic body goes unsmoothed. Bullet makes
// a mesh's contacts with the mesh as their second side; either face of a triangle is a front,
// as rays see them.
void SmoothSeams(btManifoldPoint& point, const btCollisionObjectWrapper* other,
                 const btCollisionObjectWrapper* mesh, int part, int index) {
    if (mesh->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE ||
        mesh->getCollisionObject()->getCollisionShape()->getShapeType() !=
            TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return;
    btAdjustInternalEdgeContacts(
        point, mesh, other, part, index,
        BT_TRIANGLE_CONVEX_DOUBLE_SIDED | BT_TRIANGLE_CONCAVE_DOUBLE_SIDED);
}

bool MixMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int /*part0*/,
                  int /*index0*/, const btCollisionObjectWrapper* w1, int part1, int index1) {
    SmoothSeams(point, w0, w1, part1, index1);
    const Collider* c0 = MaterialOf(w0);
    const Collider* c1 = MaterialOf(w1);
    float f0 = c0 ? c0->friction() : w0->getCollisionObject()->getFriction();
    float f1 = c1 ? c1->friction() : w1->getCollisionObject()->getFriction();
    float b0 = c0 ? c0->bounciness() : w0->getCollisionObject()->getRestitution();
    float b1 = c1 ? c1->bounciness() : w1->getCollisionObject()->getRestitution();
    point.m_combinedFriction = (f0 + f1) / 2;
    point.m_combinedRestitution = (b0 + b1) / 2;
    return true;
}

bool Less(ObjectId x, ObjectId y) {
    return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

Collider* FindCollider(ObjectId id) {
    return static_cast<Collider*>(Object::Find(id));
}

// Tells the components of the object behind `target` about `other`, seen from `self`; stops
// once either collider is gone or `self` is about to be (unless it is leaving already), so a
// handler may destroy anything.
template <class F>
void NotifyObject(ObjectId target, ObjectId self, ObjectId other, bool leaving, const char* step,
                  F call) {
    for (std::size_t k = 0;; ++k) {
        auto* g = static_cast<GameObject*>(Object::Find(target));
        Collider* me = FindCollider(self);
        Collider* them = FindCollider(other);
        if (!g || g->DestroyPending() || !me || !them ||
            (!leaving && (me->DestroyPending() || me->gameObject().DestroyPending())))
            return;
        const auto& components = g->Components();
        if (k >= components.size()) return;
        Component* c = components[k].get();
        if (!c || !c->HearsPhysicsEvents() || !c->isActiveAndEnabled()) continue;
        GameCall(*c, step, [&call, c, them] { call(*c, *them); });
    }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld physics;
    return physics;
}

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vector3 value) {
    if (!Finite(value)) {
        Debug::LogError("Physics.gravity: refused a non-finite vector");
        return;
    }
    gravity_ = value;
    if (!impl_) return;
    impl_->world.setGravity(ToBt(value));
    // Bodies take the world's gravity when added; those in it already take it here.
    for (Rigidbody* b : bodies_) {
        if (b->body_) b->ApplySettings();
    }
}

void PhysicsWorld::Start() {
    // The world's reset empties its slots; the hook goes back in with the next member.
    World& world = World::Get();
    if (!world.physicsStep)
        world.physicsStep = [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); };
    if (!world.physicsEvents) world.physicsEvents = [] { PhysicsWorld::Get().DispatchEvents(); };
    if (impl_) return;
    impl_ = std::make_unique<Impl>();
    impl_->world.setGravity(ToBt(gravity_));
    impl_->world.addAction(&impl_->actions);
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->dispatcher.setNearCallback(Impl::MeetingPairs);
    gContactAddedCallback = MixMaterials;
    // Static objects' bounds are brought up to date when they move, not every step.
    impl_->world.setForceUpdateAllAabbs(false);
}

bool PhysicsWorld::Impl::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                              btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // A static or trigger collider's layer is read as each step meets the pair (below): its
    // object may move to another layer at any time, and nothing looks for that.
    if (!btRigidBody::upcast(o0) || !btRigidBody::upcast(o1)) return true;
    return PhysicsWorld::Get().LayersMeet(o0->getUserIndex(), o1->getUserIndex());
}

void PhysicsWorld::Impl::MeetingPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!btRigidBody::upcast(o0) || !btRigidBody::upcast(o1)) {
        // A body's layer is the one it was built on (a move to another builds it again); a
        // static or trigger collider's is its object's now.
        auto layer = [](const btCollisionObject* o) {
            const Collider* c = btRigidBody::upcast(o) ? nullptr : ColliderOf(o, -1);
            return c ? c->gameObject().layer : o->getUserIndex();
        };
        if (!PhysicsWorld::Get().LayersMeet(layer(o0), layer(o1))) {
            // Apart: what they touched with before goes, as Bullet cleans a pair.
            if (pair.m_algorithm) {
                pair.m_algorithm->~btCollisionAlgorithm();
                dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool PhysicsWorld::LayersMeet(int a, int b) const {
    auto index = [](int layer) {
        return layer >= 0 && layer < 32 ? static_cast<unsigned>(layer) : 0u;
    };
    return (ignored_[index(a)] & (1u << index(b))) == 0;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Debug::LogError("Physics.IgnoreLayerCollision: layers " + std::to_string(a) + " and " +
                        std::to_string(b) + " refused (a layer lies in 0..31)");
        return;
    }
    if (LayersMeet(a, b) != ignore) return;
    auto ua = static_cast<unsigned>(a);
    auto ub = static_cast<unsigned>(b);
    if (ignore) {
        ignored_[ua] |= 1u << ub;
        ignored_[ub] |= 1u << ua;
    } else {
        ignored_[ua] &= ~(1u << ub);
        ignored_[ub] &= ~(1u << ua);
    }
    // Pairs are chosen as objects join the world: those on the two layers join again.
    for (Collider* c : colliders_) {
        int layer = c->gameObject().layer;
        if (layer == a || layer == b) MarkDirty(*c);
    }
    for (Rigidbody* body : bodies_) {
        int layer = body->gameObject().layer;
        if (layer == a || layer == b) MarkDirty(*body);
    }
}

void PhysicsWorld::AddAction(PhysicsBullet::Action& action) {
    if (std::find(actions_.begin(), actions_.end(), &action) == actions_.end())
        actions_.push_back(&action);
}

void PhysicsWorld::RemoveAction(PhysicsBullet::Action& action) {
    actions_.erase(std::remove(actions_.begin(), actions_.end(), &action), actions_.end());
}

void PhysicsWorld::Impl::Actions::updateAction(btCollisionWorld* /*world*/, btScalar seconds) {
    // An action may remove itself or another while it runs.
    const std::vector<PhysicsBullet::Action*>& added = PhysicsWorld::Get().actions_;
    for (std::size_t i = 0; i < added.size(); ++i) added[i]->StepAction(seconds);
}

void PhysicsWorld::StopIfEmpty() {
    // A fresh Bullet world for the next run: no pair cache or solver state carries over.
    if (bodies_.empty() && colliders_.empty()) {
        impl_.reset();
        rebalanceIn_ = 0;
    }
}

void PhysicsWorld::Add(Collider& c) {
    Start();
    c.inWorld_ = true;
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    MarkDirty(c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (!c.inWorld_) return;
    if (Rigidbody* b = c.body_) {
        b->parts_.erase(std::find(b->parts_.begin(), b->parts_.end(), &c));
        MarkDirty(*b);
        if (!c.object_) c.shape_ = nullptr;  // the body's compound owns it until rebuilt
        c.body_ = nullptr;
    }
    ReleaseStatic(c);
    auto slot = static_cast<std::size_t>(c.slot_);
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = c.slot_;
    colliders_.pop_back();
    c.inWorld_ = false;
    c.dirty_ = false;
    c.slot_ = -1;
    StopIfEmpty();
}

void PhysicsWorld::Add(Rigidbody& b) {
    Start();
    b.inWorld_ = true;
    b.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    MarkDirty(b);
    // Colliders below it that were static, or parts of a body further up, now join it.
    std::vector<Collider*> below;
    b.gameObject().GetComponentsInChildren<Collider>(below, true);
    for (Collider* c : below) {
        if (c->inWorld_) MarkDirty(*c);
    }
}

void PhysicsWorld::Remove(Rigidbody& b) {
    if (!b.inWorld_) return;
    for (Collider* c : b.parts_) MarkDirty(*c);  // static again, or parts of a body further up
    ReleaseBody(b);
    auto slot = static_cast<std::size_t>(b.slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = b.slot_;
    bodies_.pop_back();
    b.inWorld_ = false;
    b.dirty_ = false;
    b.slot_ = -1;
    StopIfEmpty();
}

void PhysicsWorld::MarkDirty(Collider& c) {
    c.dirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::MarkDirty(Rigidbody& b) {
    b.dirty_ = true;
    dirty_ = true;
}

Rigidbody* PhysicsWorld::OwnerOf(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().Components()) {
            auto* b = dynamic_cast<Rigidbody*>(component.get());
            if (b && b->inWorld_) return b;
        }
    }
    return nullptr;
}

void PhysicsWorld::ReleaseStatic(Collider& c) {
    if (!c.object_) return;
    c.transform().Unwatch();
    impl_->world.removeCollisionObject(c.object_);
    delete c.object_;
    delete c.shape_;
    c.object_ = nullptr;
    c.shape_ = nullptr;
}

void PhysicsWorld::BuildStatic(Collider& c, bool partOfBody) {
    Transform& t = c.transform();
    c.shape_ = c.BuildShape(Abs(t.lossyScale()));
    c.shape_->setUserPointer(&c);
    c.object_ = new btCollisionObject();
    c.object_->setCollisionShape(c.shape_);
    c.object_->setUserIndex(c.gameObject().layer);
    c.object_->setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    c.syncedPosition_ = t.position();
    c.syncedRotation_ = t.rotation();
    c.object_->setWorldTransform(
        btTransform(ToBt(c.syncedRotation_), ToBt(t.TransformPoint(c.center_))));
    c.object_->setFriction(c.friction_);
    c.object_->setRestitution(c.bounciness_);
    t.Watch();
    if (c.isTrigger_ && partOfBody) {
        // It moves with its body, and meets static colliders: Bullet pairs nothing asleep with
        // anything asleep.
        c.object_->setCollisionFlags(c.object_->getCollisionFlags() |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object_->setActivationState(DISABLE_DEACTIVATION);
        impl_->world.addCollisionObject(c.object_, kGroupBodyTrigger, kMaskBodyTrigger);
        return;
    }
    // Asleep, Bullet leaves its bounds alone in each step; Sync updates them when it moves.
    c.object_->setActivationState(ISLAND_SLEEPING);
    if (c.isTrigger_) {
        c.object_->setCollisionFlags(c.object_->getCollisionFlags() |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        impl_->world.addCollisionObject(c.object_, kGroupTrigger, kMaskTrigger);
    } else {
        c.object_->setCollisionFlags(c.object_->getCollisionFlags() |
                                     btCollisionObject::CF_STATIC_OBJECT);
        impl_->world.addCollisionObject(c.object_, kGroupStatic, kMaskStatic);
    }
}

void PhysicsWorld::ReleaseBody(Rigidbody& b) {
    if (b.body_) {
        b.velocity_ = FromBt(b.body_->getLinearVelocity());
        b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
        impl_->world.removeRigidBody(b.body_);
        delete b.body_;
        b.body_ = nullptr;
    }
    if (b.compound_) {
        for (int i = 0; i < b.compound_->getNumChildShapes(); ++i)
            delete b.compound_->getChildShape(i);
        delete b.compound_;
        b.compound_ = nullptr;
    }
    delete b.single_;
    b.single_ = nullptr;
    for (Collider* c : b.parts_) {
        if (!c->object_) c->shape_ = nullptr;
        c->body_ = nullptr;
    }
    b.parts_.clear();
}

void PhysicsWorld::BuildBody(Rigidbody& b) {
    Transform& t = b.transform();
    Vector3 position = t.position();
    Quaternion rotation = t.rotation();
    Quaternion inverse = Quaternion::Inverse(rotation);
    b.compound_ = new btCompoundShape();

    std::vector<Collider*> below;
    b.gameObject().GetComponentsInChildren<Collider>(below);
    const Collider* first = nullptr;
    for (Collider* c : below) {
        if (!c->inWorld_ || OwnerOf(*c) != &b) continue;
        c->body_ = &b;
        b.parts_.push_back(c);
        if (c->isTrigger_ || !c->CanJoin(b)) continue;
        Transform& ct = c->transform();
        c->shape_ = c->BuildShape(Abs(ct.lossyScale()));
        c->shape_->setUserPointer(c);
        // On the body's own object the shape turns with it exactly.
        btQuaternion turn = &ct == &t ? btQuaternion::getIdentity() : ToBt(inverse * ct.rotation());
        btTransform local(turn, ToBt(inverse * (ct.TransformPoint(c->center_) - position)));
        b.compound_->addChildShape(local, c->shape_);
        if (!first) first = c;
    }
    // Bullet turns a body about its origin, so the body's frame sits at the centre of mass and
    // the shapes are placed around it.
    int parts = b.compound_->getNumChildShapes();
    if (b.automaticCenterOfMass_) b.centerOfMass_ = CentreOfVolume(*b.compound_);
    // One shape at the centre of mass is the body's shape itself: Bullet's compound pairs
    // allocate as they meet and as they touch, which a steady frame must not.
    btCollisionShape* shape = b.compound_;
    if (parts == 1 && first && &first->transform() == &t &&
        b.compound_->getChildTransform(0).getOrigin() == ToBt(b.centerOfMass_)) {
        shape = b.single_ = b.compound_->getChildShape(0);
        delete b.compound_;
        b.compound_ = nullptr;
    }
    if (b.compound_ && b.centerOfMass_ != Vector3{}) {
        btVector3 shift = ToBt(b.centerOfMass_);
        for (int i = 0; i < parts; ++i) {
            btTransform local = b.compound_->getChildTransform(i);
            local.setOrigin(local.getOrigin() - shift);
            b.compound_->updateChildTransform(i, local, false);
        }
        b.compound_->recalculateLocalAabb();
    }

    btScalar mass = b.isKinematic_ ? 0 : b.mass_;
    btVector3 inertia(0, 0, 0);
    if (!b.isKinematic_) {
        if (parts > 0) {
            shape->calculateLocalInertia(mass, inertia);
        } else {
            inertia.setValue(mass / 6, mass / 6, mass / 6);  // a unit cube's
        }
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = BodyPose(b, position, rotation);
    info.m_friction = first ? first->friction_ : 0.6f;
    info.m_restitution = first ? first->bounciness_ : 0;
    b.body_ = new btRigidBody(info);
    b.body_->setUserIndex(b.gameObject().layer);
    b.body_->setCollisionFlags(b.body_->getCollisionFlags() |
                               btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b.syncedPosition_ = b.previousPosition_ = position;
    b.syncedRotation_ = b.previousRotation_ = rotation;
    b.syncedVersion_ = t.poseVersion();
    if (b.isKinematic_) {
        b.body_->setCollisionFlags(b.body_->getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body_->setActivationState(DISABLE_DEACTIVATION);
        impl_->world.addRigidBody(b.body_, kGroupKinematic, kMaskKinematic);
    } else {
        impl_->world.addRigidBody(b.body_, kGroupDynamic, kMaskDynamic);
        b.body_->setLinearVelocity(ToBt(b.velocity_));
        b.body_->setAngularVelocity(ToBt(b.angularVelocity_));
    }
    b.ApplySettings();
}

void PhysicsWorld::Sync() {
    if (!impl_) return;
    Rebuild();
    SyncTransforms();
}

void PhysicsWorld::Rebuild() {
    // A collider moved into or out of a body's hierarchy changes hands: those below the
    // transforms given another parent are looked at again.
    if (parentChanges_ != Transform::ParentChanges()) {
        parentChanges_ = Transform::ParentChanges();
        Transform::TakeReparented(reparented_);
        for (Transform* t : reparented_) {
            t->gameObject().GetComponentsInChildren<Collider>(below_, true);
            for (Collider* c : below_) {
                if (c->inWorld_ && OwnerOf(*c) != c->body_) MarkDirty(*c);
            }
        }
    }
    if (dirty_) {
        dirty_ = false;
        int built = 0;
        for (Collider* c : colliders_) {
            if (!c->dirty_) continue;
            c->dirty_ = false;
            Rigidbody* owner = OwnerOf(*c);
            if (c->body_) MarkDirty(*c->body_);
            if (owner) MarkDirty(*owner);
            ReleaseStatic(*c);
            if (c->isTrigger_ || !owner) {
                BuildStatic(*c, owner != nullptr);
                ++built;
            }
        }
        // Bounds added one by one make a lopsided tree, which Bullet mends only a little each
        // step. After a level's worth of them the tree is balanced at once, and again once the
        // broadphase has moved the ones that stay still to its tree of still bounds (within
        // two steps), so that queries walk balanced trees.
        if (built >= kRebalanceAfter) {
            impl_->broadphase.optimize();
            rebalanceIn_ = 3;
        }
        dirty_ = false;
        for (Rigidbody* b : bodies_) {
            if (!b->dirty_) continue;
            b->dirty_ = false;
            ReleaseBody(*b);
            BuildBody(*b);
        }
    }
}

void PhysicsWorld::SyncTransforms() {
    if (!impl_) return;
    // Transforms moved by code since the last step move what stands for them.
    for (Rigidbody* b : bodies_) {
        // A move to another layer joins the world again, to meet what the new layer meets.
        if (b->gameObject().layer != b->body_->getUserIndex()) MarkDirty(*b);
        Transform& t = b->transform();
        std::uint64_t version = t.poseVersion();
        if (version == b->syncedVersion_) continue;
        b->syncedVersion_ = version;
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        if (p == b->syncedPosition_ && q == b->syncedRotation_) continue;
        if (RefusePose(t, p, q, b->syncedPosition_, b->syncedRotation_)) continue;
        b->syncedPosition_ = b->previousPosition_ = p;
        b->syncedRotation_ = b->previousRotation_ = q;
        btTransform pose = BodyPose(*b, p, q);
        b->body_->setWorldTransform(pose);
        if (!b->isKinematic_) {
            b->body_->setInterpolationWorldTransform(pose);
            b->body_->activate(true);
        }
    }
    // Only the static and trigger colliders whose transforms were set, or their parents'.
    Transform::TakeMoved(moved_);
    for (Transform* t : moved_) {
        for (const auto& component : t->gameObject().Components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            if (c && c->object_) SyncCollider(*c);
        }
    }
    Rebuild();  // what moved to another layer
}

void PhysicsWorld::SyncCollider(Collider& c) {
    Transform& t = c.transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (p == c.syncedPosition_ && q == c.syncedRotation_) return;
    if (RefusePose(t, p, q, c.syncedPosition_, c.syncedRotation_)) return;
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
    c.object_->setWorldTransform(btTransform(ToBt(q), ToBt(t.TransformPoint(c.center_))));
    impl_->world.updateSingleAabb(c.object_);
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic_) continue;
        b->previousPosition_ = b->syncedPosition_;
        b->previousRotation_ = b->syncedRotation_;
        if (!b->body_->isActive()) continue;
        const btTransform& pose = b->body_->getWorldTransform();
        Quaternion q = FromBt(pose.getRotation());
        Transform& t = b->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()) - q * b->centerOfMass_, q);
        // What the transform holds now, rounding included: anything else was set by code.
        b->syncedPosition_ = t.position();
        b->syncedRotation_ = t.rotation();
        b->syncedVersion_ = t.poseVersion();
    }
}

void PhysicsWorld::Step(float seconds) {
    if (!impl_) return;
    Sync();
    for (Rigidbody* b : bodies_) b->stepVelocity_ = FromBt(b->body_->getLinearVelocity());
    // Exactly one step of the given length: no substeps and no interpolation.
    impl_->world.stepSimulation(seconds, 0, seconds);
    if (rebalanceIn_ > 0 && --rebalanceIn_ == 0) impl_->broadphase.optimize();
    WriteBack();
}

void PhysicsWorld::GatherPairs() {
    current_.clear();
    pointsA_.clear();
    pointsB_.clear();
    if (!impl_) return;
    std::vector<Impl::PointRun>& runs = impl_->runs;
    std::vector<ContactPoint>& stepA = impl_->pointsA;
    std::vector<ContactPoint>& stepB = impl_->pointsB;
    runs.clear();
    stepA.clear();
    stepB.clear();
    auto velocityOf = [](const Collider& c) {
        return c.body_ ? c.body_->stepVelocity_ : Vector3{};
    };
    btCollisionDispatcher& dispatcher = impl_->dispatcher;
    for (int m = 0, n = dispatcher.getNumManifolds(); m < n; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        // Static colliders count as asleep: a pair is asleep when no body in it is awake.
        bool asleep = !o0->isActive() && !o1->isActive();
        const Collider* last0 = nullptr;
        const Collider* last1 = nullptr;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            Collider* c0 = ColliderOf(o0, point.m_index0);
            Collider* c1 = ColliderOf(o1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->isTrigger_ || c1->isTrigger_;
            // A trigger touches what overlaps it, never the body it is part of.
            if (trigger && (point.getDistance() > 0 || (c0->body_ && c0->body_ == c1->body_)))
                continue;
            bool swap = Less(c1->Id(), c0->Id());
            const Collider* a = swap ? c1 : c0;
            const Collider* b = swap ? c0 : c1;
            if (c0 != last0 || c1 != last1) {
                runs.push_back(Impl::PointRun{a->Id(), b->Id(),
                                              static_cast<std::uint32_t>(stepA.size()), 0, trigger,
                                              asleep, velocityOf(*a) - velocityOf(*b), Vector3{}});
                last0 = c0;
                last1 = c1;
            }
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normal = FromBt(point.m_normalWorldOnB);
            if (swap) normal = -normal;
            Vector3 onA = FromBt(swap ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
            Vector3 onB = FromBt(swap ? point.getPositionWorldOnA() : point.getPositionWorldOnB());
            float separation = point.getDistance();
            Impl::PointRun& run = runs.back();
            ++run.count;
            run.impulse = run.impulse + normal * point.getAppliedImpulse();
            stepA.push_back(ContactPoint{onA, normal, separation});
            stepB.push_back(ContactPoint{onB, -normal, separation});
        }
    }
    std::sort(runs.begin(), runs.end(), [](const Impl::PointRun& x, const Impl::PointRun& y) {
        if (!(x.a == y.a)) return Less(x.a, y.a);
        if (!(x.b == y.b)) return Less(x.b, y.b);
        return x.first < y.first;
    });
    for (const Impl::PointRun& r : runs) {
        if (current_.empty() || !(current_.back().a == r.a) || !(current_.back().b == r.b)) {
            Pair pair;
            pair.a = r.a;
            pair.b = r.b;
            const Collider* ca = FindCollider(r.a);
            const Collider* cb = FindCollider(r.b);
            auto bodyObject = [](const Collider& c) {
                return c.body_ && &c.body_->gameObject() != &c.gameObject()
                           ? c.body_->gameObject().Id()
                           : ObjectId{};
            };
            pair.bodyA = bodyObject(*ca);
            pair.bodyB = bodyObject(*cb);
            pair.layerA = ca->gameObject().layer;
            pair.layerB = cb->gameObject().layer;
            pair.trigger = r.trigger;
            pair.asleep = true;
            pair.velocity = r.velocity;
            pair.first = pointsA_.size();
            current_.push_back(pair);
        }
        Pair& pair = current_.back();
        pair.asleep = pair.asleep && r.asleep;
        pair.impulse = pair.impulse + r.impulse;
        pair.count += r.count;
        pointsA_.insert(pointsA_.end(), stepA.begin() + r.first, stepA.begin() + r.first + r.count);
        pointsB_.insert(pointsB_.end(), stepB.begin() + r.first, stepB.begin() + r.first + r.count);
    }
}

void PhysicsWorld::DispatchEvents() {
    GatherPairs();
    // The pairs of the last dispatch and of this step, both in id order: those only in the
    // last have ended, those only in this step begin.
    auto before = [](const Pair& x, const Pair& y) {
        return x.a == y.a ? Less(x.b, y.b) : Less(x.a, y.a);
    };
    events_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && before(pairs_[i], current_[j]))) {
            Pair ended = pairs_[i++];
            ended.impulse = {};
            ended.count = 0;
            events_.push_back({Phase::Exit, ended});
        } else if (i == pairs_.size() || before(current_[j], pairs_[i])) {
            events_.push_back({Phase::Enter, current_[j++]});
        } else if (pairs_[i].trigger != current_[j].trigger ||
                   pairs_[i].layerA != current_[j].layerA ||
                   pairs_[i].layerB != current_[j].layerB) {
            // A collider became a trigger or stopped being one, or moved to another layer: the
            // old pair ends, the new one begins.
            Pair ended = pairs_[i++];
            ended.impulse = {};
            ended.count = 0;
            events_.push_back({Phase::Exit, ended});
            events_.push_back({Phase::Enter, current_[j++]});
        } else {
            ++i;
            const Pair& pair = current_[j++];
            if (!pair.asleep) events_.push_back({Phase::Stay, pair});
        }
    }
    pairs_.swap(current_);
    for (const Event& e : events_) {
        Deliver(e, 0, false);
        Deliver(e, 1, false);
    }
}

void PhysicsWorld::EndPairs(Collider& c) {
    const ObjectId id = c.Id();
    auto mine = [id](const Pair& p) { return p.a == id || p.b == id; };
    if (std::none_of(pairs_.begin(), pairs_.end(), mine)) return;
    if (World::Get().Resetting()) {
        pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), mine), pairs_.end());
        return;
    }
    // Taken out first: the partners' handlers may end more pairs.
    std::vector<Event> ended;
    for (const Pair& p : pairs_) {
        if (!mine(p)) continue;
        Pair pair = p;
        pair.impulse = {};
        pair.count = 0;
        ended.push_back({Phase::Exit, pair});
    }
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), mine), pairs_.end());
    for (const Event& e : ended) {
        Deliver(e, 0, e.pair.a == id);
        Deliver(e, 1, e.pair.b == id);
    }
}

void PhysicsWorld::Deliver(const Event& e, int side, bool leaving) {
    static constexpr const char* kTriggerSteps[] = {"OnTriggerEnter", "OnTriggerStay",
                                                    "OnTriggerExit"};
    static constexpr const char* kCollisionSteps[] = {"OnCollisionEnter", "OnCollisionStay",
                                                      "OnCollisionExit"};
    ObjectId self = side == 0 ? e.pair.a : e.pair.b;
    ObjectId other = side == 0 ? e.pair.b : e.pair.a;
    Collider* me = FindCollider(self);
    if (!me) return;
    ObjectId targets[2] = {me->gameObject().Id(), side == 0 ? e.pair.bodyA : e.pair.bodyB};
    auto phase = static_cast<std::size_t>(e.phase);
    for (ObjectId target : targets) {
        if (!target) continue;
        if (e.pair.trigger) {
            NotifyObject(target, self, other, leaving, kTriggerSteps[phase],
                         [&e](Component& c, Collider& them) {
                             if (e.phase == Phase::Enter)
                                 c.OnTriggerEnter(them);
                             else if (e.phase == Phase::Stay)
                                 c.OnTriggerStay(them);
                             else
                                 c.OnTriggerExit(them);
                         });
            continue;
        }
        const std::vector<ContactPoint>& points = side == 0 ? pointsA_ : pointsB_;
        float sign = side == 0 ? 1.0f : -1.0f;
        NotifyObject(target, self, other, leaving, kCollisionSteps[phase],
                     [&e, &points, sign](Component& c, Collider& them) {
                         Collision collision;
                         collision.collider = &them;
                         collision.relativeVelocity = e.pair.velocity * sign;
                         collision.impulse = e.pair.impulse * sign;
                         if (e.pair.count > 0) {
                             collision.contacts = points.data() + e.pair.first;
                             collision.contactCount = static_cast<int>(e.pair.count);
                         }
                         if (e.phase == Phase::Enter)
                             c.OnCollisionEnter(collision);
                         else if (e.phase == Phase::Stay)
                             c.OnCollisionStay(collision);
                         else
                             c.OnCollisionExit(collision);
                     });
    }
}

namespace PhysicsBullet {

btRigidBody* BodyOf(Rigidbody& body) {
    return body.body_;
}

btDiscreteDynamicsWorld* World() {
    PhysicsWorld& physics = PhysicsWorld::Get();
    return physics.impl_ ? &physics.impl_->world : nullptr;
}

void AddAction(Action& action) {
    PhysicsWorld::Get().AddAction(action);
}

void RemoveAction(Action& action) {
    PhysicsWorld::Get().RemoveAction(action);
}

}  // namespace PhysicsBullet

Rigidbody* Collision::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

namespace Physics {

Vector3 gravity() {
    return PhysicsWorld::Get().gravity();
}

void SetGravity(Vector3 value) {
    PhysicsWorld::Get().SetGravity(value);
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore);
}

bool GetIgnoreLayerCollision(int a, int b) {
    return !PhysicsWorld::Get().LayersMeet(a, b);
}

void SyncTransforms() {
    PhysicsWorld::Get().Sync();
}

}  // namespace Physics
}  // namespace Quarn::Engine
