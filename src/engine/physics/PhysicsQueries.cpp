// The physics world's queries: rays, casts and overlaps.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace Quarn::Engine {

namespace {

using namespace PhysicsBullet;

// Which colliders a query meets: those whose object's layer is in the mask, and triggers only
// when asked (the groups say so before any shape is tested).
struct Filter {
    Filter(int layers, bool hitTriggers)
        : layerMask(layers), groups(kSolidGroups | (hitTriggers ? kGroupTrigger : 0)) {}

    bool Wants(const btBroadphaseProxy* proxy) const {
        return (proxy->m_collisionFilterGroup & groups) != 0;
    }
    bool Accepts(const Collider* c) const {
        if (!c) return false;
        int layer = c->gameObject().layer;
        bool inMask = layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
        return inMask && (!c->isTrigger() || (groups & kGroupTrigger) != 0);
    }

    int layerMask;
    int groups;
};

bool Less(const Collider* x, const Collider* y) {
    ObjectId a = x->Id();
    ObjectId b = y->Id();
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

// The collider behind a contact's side: a body's child and a mesh's triangle each come with a
// wrapper of their own, whose parents lead to the collider's shape.
Collider* WrapperCollider(const btCollisionObjectWrapper* wrapper) {
    for (; wrapper; wrapper = wrapper->m_parent) {
        if (void* c = wrapper->getCollisionShape()->getUserPointer())
            return static_cast<Collider*>(c);
    }
    return nullptr;
}

// Where a ray from `offset` (relative to a sphere's centre) along `delta` enters the sphere, as a
// fraction of delta; negative when it starts inside or misses.
btScalar EnterSphere(const btVector3& offset, const btVector3& delta, btScalar radius) {
    btScalar a = delta.length2();
    btScalar b = offset.dot(delta);
    btScalar k = offset.length2() - radius * radius;
    btScalar d = b * b - a * k;
    if (k < 0 || b > 0 || d < 0 || a == 0) return -1;
    return (-b - std::sqrt(d)) / a;
}

// The same in a plane: a ray entering a circle.
btScalar EnterCircle(btScalar x, btScalar y, btScalar dx, btScalar dy, btScalar radius) {
    btScalar a = dx * dx + dy * dy;
    btScalar b = x * dx + y * dy;
    btScalar k = x * x + y * y - radius * radius;
    btScalar d = b * b - a * k;
    if (k < 0 || b > 0 || d < 0 || a == 0) return -1;
    return (-b - std::sqrt(d)) / a;
}

// The nearest point to p on the segment from a to b.
btVector3 OnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    btVector3 d = b - a;
    btScalar dd = d.length2();
    btScalar s = dd > 0 ? std::clamp((p - a).dot(d) / dd, btScalar(0), btScalar(1)) : 0;
    return a + d * s;
}

// Where a ray from `from` along `delta` enters a capsule (the points within the radius of the
// segment a-b), as a fraction of delta; negative when it starts inside or misses. The capsule is
// its side, a cylinder, and the balls at its ends: the ray enters first whichever it meets first.
btScalar EnterCapsule(const btVector3& from, const btVector3& delta, const btVector3& a,
                      const btVector3& b, btScalar radius) {
    if ((from - OnSegment(from, a, b)).length2() < radius * radius) return -1;
    btScalar best = -1;
    auto take = [&best](btScalar t) {
        if (t >= 0 && (best < 0 || t < best)) best = t;
    };
    take(EnterSphere(from - a, delta, radius));
    take(EnterSphere(from - b, delta, radius));
    btVector3 d = b - a;
    btVector3 m = from - a;
    btScalar dd = d.length2();
    btScalar nd = delta.dot(d);
    btScalar md = m.dot(d);
    btScalar side = dd * delta.length2() - nd * nd;  // zero along the axis: only the ends count
    if (dd > 0 && side > 0) {
        btScalar half = dd * m.dot(delta) - nd * md;
        btScalar c = dd * (m.length2() - radius * radius) - md * md;
        btScalar disc = half * half - side * c;
        if (disc >= 0) {
            btScalar t = (-half - std::sqrt(disc)) / side;
            btScalar along = md + t * nd;
            if (along >= 0 && along <= dd) take(t);
        }
    }
    return best;
}

// A ray, or a sphere swept along it, through the broadphase's trees, nearer bounds first, with
// boxes, spheres and capsules met by their planes and surfaces and meshes by Bullet. Looking for
// the nearest hit, it skips whatever lies past the nearest found so far.
class RayQuery {
public:
    RayQuery(const btVector3& from, const btVector3& to, Filter filter,
             const btSphereShape* sphere = nullptr)
        : from_(from),
          to_(to),
          delta_(to - from),
          filter_(filter),
          sphere_(sphere),
          radius_(sphere ? sphere->getRadius() : 0) {
        for (int i = 0; i < 3; ++i) {
            inverse_[i] = delta_[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / delta_[i];
            negative_[i] = delta_[i] < 0;
        }
    }

    // Walks both of the broadphase's trees (moving and still bounds), past the ignored object.
    void Run(const btCollisionWorld& world, const btCollisionObject* ignore = nullptr) {
        // The world's broadphase is the one its Impl holds.
        const auto& broadphase = static_cast<const btDbvtBroadphase&>(*world.getBroadphase());
        static std::vector<Entry> stack;  // queries run on the main thread only
        for (const btDbvt& tree : broadphase.m_sets) {
            btScalar t = 0;
            if (!tree.m_root || !Enters(tree.m_root->volume, t)) continue;
            stack.clear();
            stack.push_back({tree.m_root, t});
            while (!stack.empty()) {
                Entry e = stack.back();
                stack.pop_back();
                if (e.t > fraction) continue;  // a nearer hit came up meanwhile
                if (e.node->isleaf()) {
                    const auto* proxy = static_cast<const btBroadphaseProxy*>(e.node->data);
                    if (filter_.Wants(proxy) && proxy->m_clientObject != ignore)
                        Object(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
                    continue;
                }
                // The children the ray enters, the nearer on top.
                Entry a{e.node->childs[0], 0};
                Entry b{e.node->childs[1], 0};
                bool inA = Enters(a.node->volume, a.t);
                bool inB = Enters(b.node->volume, b.t);
                if (inA && inB && a.t < b.t) std::swap(a, b);
                if (inA) stack.push_back(a);
                if (inB) stack.push_back(b);
            }
        }
    }

    // The nearest hit: its collider (null for none) and Bullet object, fraction of the ray,
    // normal and point.
    Collider* collider = nullptr;
    const btCollisionObject* hitObject = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    // Every hit, unordered, when asked for all.
    std::vector<RaycastHit>* hits = nullptr;
    float length = 0;

private:
    struct Entry {
        const btDbvtNode* node;
        btScalar t;  // where the ray enters its bounds
    };

    // Whether the ray enters the bounds (grown by the swept radius) before the nearest hit so
    // far, and where; each axis's near side is the one the ray faces.
    bool Enters(const btDbvtAabbMm& box, btScalar& t) const {
        const btVector3& lo = box.Mins();
        const btVector3& hi = box.Maxs();
        btScalar near = 0;
        btScalar far = fraction;
        for (int i = 0; i < 3; ++i) {
            btScalar a =
                ((negative_[i] ? hi[i] + radius_ : lo[i] - radius_) - from_[i]) * inverse_[i];
            btScalar b =
                ((negative_[i] ? lo[i] - radius_ : hi[i] + radius_) - from_[i]) * inverse_[i];
            if (a > near) near = a;
            if (b < far) far = b;
            if (near > far) return false;
        }
        t = near;
        return true;
    }

    void Object(const btCollisionObject& object) {
        walking_ = &object;
        const btCollisionShape* shape = object.getCollisionShape();
        if (!shape->isCompound()) {
            Shape(object, *shape, object.getWorldTransform());
            return;
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            Shape(object, *compound->getChildShape(i),
                  object.getWorldTransform() * compound->getChildTransform(i));
    }

    void Shape(const btCollisionObject& object, const btCollisionShape& shape,
               const btTransform& pose) {
        auto* c = static_cast<Collider*>(shape.getUserPointer());
        if (!filter_.Accepts(c)) return;
        if (sphere_) {
            switch (shape.getShapeType()) {
                case BOX_SHAPE_PROXYTYPE:
                    SweepBox(c, static_cast<const btBoxShape&>(shape), pose);
                    return;
                case SPHERE_SHAPE_PROXYTYPE:
                    SweepSphere(c, static_cast<const btSphereShape&>(shape).getRadius(),
                                pose.getOrigin());
                    return;
                case CAPSULE_SHAPE_PROXYTYPE:
                    Capsule(c, static_cast<const btCapsuleShape&>(shape), pose);
                    return;
                default:
                    SweepOther(c, object, shape, pose);
            }
            return;
        }
        switch (shape.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                Box(c, static_cast<const btBoxShape&>(shape), pose);
                return;
            case SPHERE_SHAPE_PROXYTYPE:
                Sphere(c, static_cast<const btSphereShape&>(shape).getRadius(), pose.getOrigin());
                return;
            case CAPSULE_SHAPE_PROXYTYPE:
                Capsule(c, static_cast<const btCapsuleShape&>(shape), pose);
                return;
            default:
                Other(c, object, shape, pose);
        }
    }

    // The slabs of the box's faces in its own space; a ray from inside it meets none.
    void Box(Collider* c, const btBoxShape& box, const btTransform& pose) {
        btVector3 half = box.getHalfExtentsWithMargin();
        btVector3 from = pose.invXform(from_);
        btVector3 delta = pose.getBasis().transpose() * delta_;
        btScalar near = -BT_LARGE_FLOAT;
        btScalar far = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (delta[i] == 0) {
                if (from[i] < -half[i] || from[i] > half[i]) return;
                continue;
            }
            btScalar t0 = (-half[i] - from[i]) / delta[i];
            btScalar t1 = (half[i] - from[i]) / delta[i];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > near) {
                near = t0;
                axis = i;
            }
            far = std::min(far, t1);
        }
        if (axis < 0 || near > far || near < 0) return;
        btVector3 local(0, 0, 0);
        local[axis] = delta[axis] > 0 ? -1 : 1;
        Report(c, near, pose.getBasis() * local, from_ + delta_ * near);
    }

    // The sphere's surface where the ray first crosses it from outside.
    void Sphere(Collider* c, btScalar radius, const btVector3& center) {
        btVector3 offset = from_ - center;
        btScalar t = EnterSphere(offset, delta_, radius);
        if (t < 0) return;
        Report(c, t, (offset + delta_ * t).normalized(), from_ + delta_ * t);
    }

    // A capsule's surface where the ray first crosses it from outside; a swept sphere meets it
    // where its centre meets the capsule grown by the sphere's radius.
    void Capsule(Collider* c, const btCapsuleShape& capsule, const btTransform& pose) {
        btVector3 axis(0, 0, 0);
        axis[capsule.getUpAxis()] = capsule.getHalfHeight();
        btVector3 a = pose * -axis;
        btVector3 b = pose * axis;
        btScalar t = EnterCapsule(from_, delta_, a, b, capsule.getRadius() + radius_);
        if (t < 0) return;
        btVector3 at = from_ + delta_ * t;
        btVector3 core = OnSegment(at, a, b);
        btVector3 n = (at - core).normalized();
        Report(c, t, n, radius_ > 0 ? core + n * capsule.getRadius() : at);
    }

    // A swept sphere meets a sphere where the ray meets one of both radii.
    void SweepSphere(Collider* c, btScalar radius, const btVector3& center) {
        btScalar t = EnterSphere(from_ - center, delta_, radius + radius_);
        if (t < 0) return;
        btVector3 n = (from_ + delta_ * t - center).normalized();
        Report(c, t, n, center + n * radius);
    }

    // A swept sphere meets a box where its centre meets the box grown by the radius, with
    // rounded edges and corners: on a face of the grown box, else on the nearest of the
    // cylinders round the edges and the spheres round the corners. One that starts touching the
    // box (by less than Bullet's overlap test sees) meets it at once.
    void SweepBox(Collider* c, const btBoxShape& box, const btTransform& pose) {
        btVector3 half = box.getHalfExtentsWithMargin();
        btVector3 from = pose.invXform(from_);
        btVector3 delta = pose.getBasis().transpose() * delta_;
        btScalar near = -BT_LARGE_FLOAT;
        btScalar far = BT_LARGE_FLOAT;
        for (int i = 0; i < 3; ++i) {
            btScalar grown = half[i] + radius_;
            if (delta[i] == 0) {
                if (from[i] < -grown || from[i] > grown) return;
                continue;
            }
            btScalar t0 = (-grown - from[i]) / delta[i];
            btScalar t1 = (grown - from[i]) / delta[i];
            if (t0 > t1) std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
        }
        if (near > far || far < 0 || near > fraction) return;
        btVector3 nearest(std::clamp(from.x(), -half.x(), half.x()),
                          std::clamp(from.y(), -half.y(), half.y()),
                          std::clamp(from.z(), -half.z(), half.z()));
        if ((from - nearest).length2() <= radius_ * radius_ && (from - nearest).length2() > 0) {
            // Touching where it starts, by less than the overlap test sees: met at once.
            Report(c, 0, pose.getBasis() * (from - nearest).normalized(), pose * nearest);
            return;
        }
        btScalar t = -1;
        if (near >= 0) {
            btVector3 at = from + delta * near;
            int outside = 0;
            for (int i = 0; i < 3; ++i) outside += std::fabs(at[i]) > half[i] ? 1 : 0;
            if (outside <= 1) t = near;  // on a face
        }
        if (t < 0) {
            btScalar best = BT_LARGE_FLOAT;
            for (int k = 0; k < 3; ++k) {
                int i = (k + 1) % 3;
                int j = (k + 2) % 3;
                for (int corner = 0; corner < 4; ++corner) {
                    btScalar x = (corner & 1) ? half[i] : -half[i];
                    btScalar y = (corner & 2) ? half[j] : -half[j];
                    btScalar e = EnterCircle(from[i] - x, from[j] - y, delta[i], delta[j], radius_);
                    if (e >= 0 && e < best && std::fabs(from[k] + delta[k] * e) <= half[k])
                        best = e;
                }
            }
            for (int corner = 0; corner < 8; ++corner) {
                btVector3 v((corner & 1) ? half[0] : -half[0], (corner & 2) ? half[1] : -half[1],
                            (corner & 4) ? half[2] : -half[2]);
                btScalar e = EnterSphere(from - v, delta, radius_);
                if (e >= 0 && e < best) best = e;
            }
            if (best == BT_LARGE_FLOAT) return;
            t = best;
        }
        if (t > fraction) return;
        btVector3 center = from + delta * t;
        btVector3 touch(std::clamp(center.x(), -half.x(), half.x()),
                        std::clamp(center.y(), -half.y(), half.y()),
                        std::clamp(center.z(), -half.z(), half.z()));
        btVector3 n = center - touch;
        if (n.length2() == 0) return;  // a sphere of no radius on the surface
        Report(c, t, pose.getBasis() * n.normalized(), pose * touch);
    }

    // Meshes met by a sphere: Bullet's cast against the one shape.
    void SweepOther(Collider* c, const btCollisionObject& object, const btCollisionShape& shape,
                    const btTransform& pose) {
        struct Hits final : btCollisionWorld::ConvexResultCallback {
            Hits(RayQuery& q, Collider* hit) : query(q), collider(hit) {}
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                     bool normalInWorldSpace) override {
                btVector3 n = normalInWorldSpace
                                  ? result.m_hitNormalLocal
                                  : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                        result.m_hitNormalLocal;
                // The hit point is in world space, whatever its name says.
                query.Report(collider, result.m_hitFraction, n.normalized(),
                             result.m_hitPointLocal);
                m_closestHitFraction = query.fraction;
                return m_closestHitFraction;
            }
            RayQuery& query;
            Collider* collider;
        };
        Hits found(*this, c);
        found.m_closestHitFraction = fraction;
        btTransform from(btMatrix3x3::getIdentity(), from_);
        btTransform to(btMatrix3x3::getIdentity(), to_);
        btCollisionWorld::objectQuerySingle(
            sphere_, from, to, const_cast<btCollisionObject*>(&object), &shape, pose, found, 0);
    }

    // Meshes: Bullet's test of the one shape.
    void Other(Collider* c, const btCollisionObject& object, const btCollisionShape& shape,
               const btTransform& pose) {
        struct Hits final : btCollisionWorld::RayResultCallback {
            Hits(RayQuery& q, Collider* hit) : query(q), collider(hit) {}
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                                     bool normalInWorldSpace) override {
                btVector3 n = normalInWorldSpace
                                  ? result.m_hitNormalLocal
                                  : result.m_collisionObject->getWorldTransform().getBasis() *
                                        result.m_hitNormalLocal;
                query.Report(collider, result.m_hitFraction, n.normalized(),
                             query.from_.lerp(query.to_, result.m_hitFraction));
                m_closestHitFraction = query.fraction;
                return m_closestHitFraction;
            }
            RayQuery& query;
            Collider* collider;
        };
        Hits found(*this, c);
        found.m_closestHitFraction = fraction;
        btTransform from(btMatrix3x3::getIdentity(), from_);
        btTransform to(btMatrix3x3::getIdentity(), to_);
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), &shape,
                                        pose, found);
    }

    void Report(Collider* c, btScalar t, const btVector3& n, const btVector3& at) {
        if (t > fraction) return;
        if (hits) {
            hits->push_back(RaycastHit{c, FromBt(at), FromBt(n), t * length});
            return;
        }
        collider = c;
        hitObject = walking_;
        fraction = t;
        normal = n;
        point = at;
    }

    btVector3 from_;
    btVector3 to_;
    btVector3 delta_;
    btVector3 inverse_;
    bool negative_[3];
    Filter filter_;
    const btSphereShape* sphere_;  // swept along the ray, or null for a ray
    btScalar radius_;
    const btCollisionObject* walking_ = nullptr;  // the object whose shapes are being met
};

// The colliders a probe shape overlaps or touches, and the one it is deepest in.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(Filter f, std::vector<Collider*>& out) : filter(f), found(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Wants(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0,
                             int /*part0*/, int /*index0*/, const btCollisionObjectWrapper* wrap1,
                             int /*part1*/, int /*index1*/) override {
        // Bullet reports the closest points of shapes near each other too.
        if (point.getDistance() > 0) return 0;
        bool probeIsA = wrap0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeIsA ? wrap1 : wrap0;
        Collider* c = WrapperCollider(other);
        if (!filter.Accepts(c)) return 0;
        if (onlyInexact && (other->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE ||
                            other->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE))
            return 0;
        if (found.empty() || found.back() != c) found.push_back(c);
        if (point.getDistance() < depth) {
            depth = point.getDistance();
            deepest = c;
            // Bullet's normal points from the second side towards the first.
            outward = probeIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            touch = probeIsA ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
        }
        return 0;
    }

    const btCollisionObject* probe = nullptr;
    bool onlyInexact = false;  // boxes and spheres are met exactly elsewhere
    Filter filter;
    std::vector<Collider*>& found;
    btScalar depth = BT_LARGE_FLOAT;
    Collider* deepest = nullptr;
    btVector3 outward{0, 0, 0};
    btVector3 touch{0, 0, 0};
};

// Refuses a query's bad input with one error line; returns whether it was good.
bool Check(bool good, const char* query, const char* what) {
    if (!good) Debug::LogError(std::string("Physics.") + query + ": refused " + what);
    return good;
}

bool GoodRay(const char* query, Vector3 origin, Vector3 direction, float maxDistance) {
    return Check(Finite(origin), query, "a non-finite origin") &&
           Check(Finite(direction) && direction.SqrMagnitude() > 0, query,
                 "a zero or non-finite direction") &&
           Check(!std::isnan(maxDistance) && maxDistance >= 0, query, "a negative or NaN distance");
}

bool GoodRadius(const char* query, float radius) {
    return Check(std::isfinite(radius) && radius >= 0, query,
                 "a radius that is negative or not finite");
}

// The world with what was added or changed built, or null while nothing is in it.
btDiscreteDynamicsWorld* Ready() {
    PhysicsWorld& physics = PhysicsWorld::Get();
    if (!physics.Running()) return nullptr;
    // Bodies and colliders added or changed count at once; transforms moved by code count from
    // the next step (or SyncTransforms), so a query walks no transforms.
    physics.Rebuild();
    return World();
}

// How far an endless query goes: past the farthest corner of everything in the world, so that
// its end is finite and the hit distance as precise as the world's size allows.
float Reach(btDiscreteDynamicsWorld& world, Vector3 origin, float maxDistance) {
    if (std::isfinite(maxDistance)) return maxDistance;
    btVector3 lo;
    btVector3 hi;
    world.getBroadphase()->getBroadphaseAabb(lo, hi);
    float reach = 0;
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                       (i & 4) ? hi.z() : lo.z()};
        reach = std::max(reach, Vector3::Distance(origin, corner));
    }
    return reach + 1;
}

// Whether two boxes (half extents and poses) overlap or touch: no axis among their faces' normals
// and their edges' crossings separates them.
bool BoxesMeet(const btVector3& a, const btTransform& poseA, const btVector3& b,
               const btTransform& poseB) {
    btMatrix3x3 r = poseA.getBasis().transposeTimes(poseB.getBasis());  // b's axes in a's frame
    btVector3 t = poseA.invXform(poseB.getOrigin());
    btScalar abs[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            abs[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);  // parallel edges
    }
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(t[i]) > a[i] + b[0] * abs[i][0] + b[1] * abs[i][1] + b[2] * abs[i][2])
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        btScalar d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(d) > a[0] * abs[0][j] + a[1] * abs[1][j] + a[2] * abs[2][j] + b[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            btScalar ra = a[i1] * abs[i2][j] + a[i2] * abs[i1][j];
            btScalar rb = b[j1] * abs[i][j2] + b[j2] * abs[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// How far a point lies from a box (half extents, pose), squared; 0 inside it.
btScalar BoxDistance2(const btVector3& half, const btTransform& pose, const btVector3& point) {
    btVector3 local = pose.invXform(point);
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        btScalar out = std::fabs(local[i]) - half[i];
        if (out > 0) d2 += out * out;
    }
    return d2;
}

// The colliders a box or a sphere overlaps or touches, through the broadphase's trees; boxes
// and spheres are met exactly, other shapes by Bullet's contact test of the whole object.
class OverlapQuery {
public:
    OverlapQuery(btCollisionShape& shape, const btTransform& pose, Filter filter,
                 std::vector<Collider*>& found)
        : shape_(shape), pose_(pose), filter_(filter), found_(found) {
        probe_.setCollisionShape(&shape);
        probe_.setWorldTransform(pose);
        shape.getAabb(pose, min_, max_);
    }

    // Each collider once, by id.
    void Run(btDiscreteDynamicsWorld& world) {
        auto& broadphase = static_cast<btDbvtBroadphase&>(*world.getBroadphase());
        static std::vector<const btDbvtNode*> stack;  // queries run on the main thread only
        for (const btDbvt& tree : broadphase.m_sets) {
            if (!tree.m_root) continue;
            stack.clear();
            stack.push_back(tree.m_root);
            while (!stack.empty()) {
                const btDbvtNode* node = stack.back();
                stack.pop_back();
                if (!Touches(node->volume)) continue;
                if (node->isinternal()) {
                    stack.push_back(node->childs[0]);
                    stack.push_back(node->childs[1]);
                    continue;
                }
                const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
                if (filter_.Wants(proxy))
                    Object(world, *static_cast<btCollisionObject*>(proxy->m_clientObject));
            }
        }
        std::sort(found_.begin(), found_.end(), Less);
        found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    }

private:
    bool Touches(const btDbvtAabbMm& box) const {
        for (int i = 0; i < 3; ++i) {
            if (box.Mins()[i] > max_[i] || box.Maxs()[i] < min_[i]) return false;
        }
        return true;
    }

    static bool Exact(const btCollisionShape& shape) {
        int type = shape.getShapeType();
        return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
    }

    void Object(btDiscreteDynamicsWorld& world, btCollisionObject& object) {
        const btCollisionShape* shape = object.getCollisionShape();
        const btTransform& pose = object.getWorldTransform();
        if (!shape->isCompound()) {
            if (!Exact(*shape)) {
                Bullet(world, object);
            } else if (Meets(*shape, pose)) {
                Add(static_cast<Collider*>(shape->getUserPointer()));
            }
            return;
        }
        // A body's boxes and spheres are met exactly, its other shapes by Bullet.
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        bool inexact = false;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            if (!Exact(*child)) {
                inexact = true;
            } else if (Meets(*child, pose * compound->getChildTransform(i))) {
                Add(static_cast<Collider*>(child->getUserPointer()));
            }
        }
        if (inexact) Bullet(world, object, true);
    }

    // Whether the probe meets a box or a sphere.
    bool Meets(const btCollisionShape& shape, const btTransform& pose) const {
        bool probeIsBox = shape_.getShapeType() == BOX_SHAPE_PROXYTYPE;
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            if (probeIsBox)
                return BoxesMeet(static_cast<btBoxShape&>(shape_).getHalfExtentsWithMargin(), pose_,
                                 half, pose);
            btScalar r = static_cast<btSphereShape&>(shape_).getRadius();
            return BoxDistance2(half, pose, pose_.getOrigin()) <= r * r;
        }
        btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
        if (probeIsBox)
            return BoxDistance2(static_cast<btBoxShape&>(shape_).getHalfExtentsWithMargin(), pose_,
                                pose.getOrigin()) <= radius * radius;
        btScalar r = static_cast<btSphereShape&>(shape_).getRadius() + radius;
        return pose_.getOrigin().distance2(pose.getOrigin()) <= r * r;
    }

    // Capsules and meshes: Bullet's contact test against the whole object.
    void Bullet(btDiscreteDynamicsWorld& world, btCollisionObject& object,
                bool onlyInexact = false) {
        OverlapCallback callback(filter_, found_);
        callback.probe = &probe_;
        callback.onlyInexact = onlyInexact;
        world.contactPairTest(&probe_, &object, callback);
    }

    void Add(Collider* c) {
        if (filter_.Accepts(c)) found_.push_back(c);
    }

    btCollisionShape& shape_;
    btTransform pose_;
    Filter filter_;
    std::vector<Collider*>& found_;
    btCollisionObject probe_;
    btVector3 min_;
    btVector3 max_;
};

}  // namespace

namespace PhysicsBullet {

bool CastRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             int layerMask, bool hitTriggers, const btCollisionObject* ignore, RayHit& hit) {
    hit = RayHit{};
    RayQuery ray(from, to, Filter(layerMask, hitTriggers));
    ray.Run(world, ignore);
    if (!ray.collider) return false;
    hit.collider = ray.collider;
    hit.object = ray.hitObject;
    hit.fraction = ray.fraction;
    hit.point = ray.point;
    hit.normal = ray.normal;
    return true;
}

int LayersMeeting(int layer) {
    const PhysicsWorld& physics = PhysicsWorld::Get();
    int mask = 0;
    for (int other = 0; other < 32; ++other) {
        if (physics.LayersMeet(layer, other)) mask |= static_cast<int>(1u << other);
    }
    return mask;
}

}  // namespace PhysicsBullet

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers, const Rigidbody* ignore) {
    hit = RaycastHit{};
    if (!GoodRay("Raycast", origin, direction, maxDistance)) return false;
    btDiscreteDynamicsWorld* world = Ready();
    if (!world || maxDistance == 0) return false;
    Vector3 dir = direction / direction.Magnitude();
    maxDistance = Reach(*world, origin, maxDistance);
    RayHit found;
    const btCollisionObject* skip = ignore ? ignore->body_ : nullptr;
    if (!CastRay(*world, ToBt(origin), ToBt(origin + dir * maxDistance), layerMask, hitTriggers,
                 skip, found))
        return false;
    hit.collider = found.collider;
    hit.distance = found.fraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(found.normal);
    return true;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             bool hitTriggers, const Rigidbody* ignore) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers,
                                       ignore);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
             bool hitTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
               int layerMask, bool hitTriggers) {
    hits.clear();
    if (!GoodRay("RaycastAll", origin, direction, maxDistance)) return 0;
    btDiscreteDynamicsWorld* world = Ready();
    if (!world || maxDistance == 0) return 0;
    Vector3 dir = direction / direction.Magnitude();
    maxDistance = Reach(*world, origin, maxDistance);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * maxDistance);
    RayQuery ray(from, to, Filter(layerMask, hitTriggers));
    ray.hits = &hits;
    ray.length = maxDistance;
    ray.Run(*world);
    // Nearest first, and a collider once (a mesh's nearest triangle).
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : Less(x.collider, y.collider);
    });
    auto end = hits.begin();
    for (auto h = hits.begin(); h != hits.end(); ++h) {
        bool seen = std::any_of(hits.begin(), end,
                                [&h](const RaycastHit& k) { return k.collider == h->collider; });
        if (!seen) *end++ = *h;
    }
    hits.erase(end, hits.end());
    for (RaycastHit& h : hits) h.point = origin + dir * h.distance;
    return static_cast<int>(hits.size());
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                int layerMask, bool hitTriggers) {
    hit = RaycastHit{};
    if (!GoodRay("SphereCast", origin, direction, maxDistance) || !GoodRadius("SphereCast", radius))
        return false;
    btDiscreteDynamicsWorld* world = Ready();
    if (!world) return false;
    Filter filter(layerMask, hitTriggers);
    btSphereShape sphere(radius);

    // Where it starts, the sphere hits what it overlaps.
    static std::vector<Collider*> overlapping;  // reused: queries run on the main thread only
    OverlapCallback start(filter, overlapping);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
    start.probe = &probe;
    world->contactTest(&probe, start);
    if (start.deepest) {
        hit.collider = start.deepest;
        hit.point = FromBt(start.touch);
        hit.normal = FromBt(start.outward.normalized());
        return true;
    }
    if (maxDistance == 0) return false;

    Vector3 dir = direction / direction.Magnitude();
    maxDistance = Reach(*world, origin, maxDistance) + (std::isfinite(maxDistance) ? 0 : radius);
    RayQuery sweep(ToBt(origin), ToBt(origin + dir * maxDistance), filter, &sphere);
    sweep.Run(*world);
    if (!sweep.collider) return false;
    hit.collider = sweep.collider;
    hit.distance = sweep.fraction * maxDistance;
    hit.point = FromBt(sweep.point);
    hit.normal = FromBt(sweep.normal);
    return true;
}

int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
               std::vector<Collider*>& colliders, int layerMask, bool hitTriggers) {
    colliders.clear();
    float turn = Quaternion::Dot(rotation, rotation);
    if (!Check(Finite(center), "OverlapBox", "a non-finite centre") ||
        !Check(
            Finite(halfExtents) && halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0,
            "OverlapBox", "half extents that are negative or not finite") ||
        !Check(std::isfinite(turn) && turn > 0, "OverlapBox", "a zero or non-finite rotation"))
        return 0;
    btDiscreteDynamicsWorld* world = Ready();
    if (!world) return 0;
    btBoxShape box(ToBt(halfExtents));
    // As a box collider's: no margin wider than its thinnest half.
    box.setMargin(std::min({box.getMargin(), halfExtents.x, halfExtents.y, halfExtents.z}));
    OverlapQuery(box, btTransform(ToBt(rotation).normalized(), ToBt(center)),
                 Filter(layerMask, hitTriggers), colliders)
        .Run(*world);
    return static_cast<int>(colliders.size());
}

int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& colliders, int layerMask,
                  bool hitTriggers) {
    colliders.clear();
    if (!Check(Finite(center), "OverlapSphere", "a non-finite centre") ||
        !GoodRadius("OverlapSphere", radius))
        return 0;
    btDiscreteDynamicsWorld* world = Ready();
    if (!world) return 0;
    btSphereShape sphere(radius);
    OverlapQuery(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)),
                 Filter(layerMask, hitTriggers), colliders)
        .Run(*world);
    return static_cast<int>(colliders.size());
}

}  // namespace Physics
}  // namespace Quarn::Engine
