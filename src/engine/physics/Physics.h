#pragma once
// The physics settings and queries. Bodies and colliders join the physics world when they are
// enabled; the world steps inside the frame's fixed steps (see PhysicsWorld.h).
#include <limits>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace Quarn::Engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;

    // The body the hit collider belongs to, or null for a static collider.
    Rigidbody* rigidbody() const;
};

// One point of a contact, seen from the collider being told: the normal points from the other
// collider towards this one, and separation is negative while they overlap.
struct ContactPoint {
    Vector3 point{};
    Vector3 normal{};
    float separation = 0;
};

// A contact between two colliders, seen from one of them: the other collider, the velocity of
// this side relative to the other before the step, the impulse the step applied to this side,
// and the contact points (none on exit). It is valid only during the notification.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    Vector3 relativeVelocity{};
    Vector3 impulse{};
    const ContactPoint* contacts = nullptr;
    int contactCount = 0;

    // The body of the other collider, or null when it is static.
    Rigidbody* rigidbody() const;
};

namespace Physics {

inline constexpr int kAllLayers = ~0;

Vector3 gravity();
// Refuses a non-finite vector with an error line.
void SetGravity(Vector3 value);

// Whether colliders on layers a and b (0..31) meet: collide, and touch each other's triggers.
// Every pair of layers meets until told otherwise. The colliders of a body meet others by the
// layer of the body's object; rays test each collider's own. A layer outside 0..31 is an
// error line and changes nothing.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);

// Reads the layer names, the pairs of layers that do not meet, and gravity from a settings file
// in the content:
//   {"layers": {"8": "Ground", ...}, "ignore": [["Vehicle", "Sensor"], ...], "gravity": [x, y, z]}
// A file with a fault is a SceneError naming the file and line, and changes nothing; a missing
// file keeps the defaults.
void LoadSettings(std::string_view contentPath = "physics.json");

// Moves bodies and colliders to where code has put their transforms since the last step; the
// step does this by itself, queries do not.
void SyncTransforms();

// The nearest collider along the ray within maxDistance whose object's layer is in layerMask.
// Trigger colliders count only when hitTriggers is set, and the colliders of the `ignore` body
// (a car looking past itself) never. A ray that starts inside a collider does not meet it: it
// meets what lies beyond. Colliders added or changed count at once; a transform moved by code
// counts from the next step or SyncTransforms. A zero or non-finite direction, a non-finite
// origin or a negative distance is an error line and no hit.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = kAllLayers,
             bool hitTriggers = false, const Rigidbody* ignore = nullptr);
bool Raycast(Vector3 origin, Vector3 direction,
             float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = kAllLayers,
             bool hitTriggers = false);

// Every collider along the ray within maxDistance, nearest first (colliders at the same distance
// by id), in place of what `hits` held; returns how many. Filters and errors as Raycast; a ray
// that starts inside a collider does not meet it. `hits` keeps its storage, so a caller that
// reuses it allocates nothing once it is large enough.
int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
               float maxDistance = std::numeric_limits<float>::infinity(),
               int layerMask = kAllLayers, bool hitTriggers = false);

// The first collider a sphere of the radius meets as it moves from origin along direction within
// maxDistance: the hit's distance is how far the sphere's centre travelled, its point where the
// sphere touched and its normal the surface's there. A sphere that overlaps colliders where it
// starts hits the one it is deepest in at distance 0, with the normal pushing the sphere out.
// Filters as Raycast; a negative or non-finite radius is an error line and no hit too.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                float maxDistance = std::numeric_limits<float>::infinity(),
                int layerMask = kAllLayers, bool hitTriggers = false);

// The colliders that overlap or touch a box (centre, half extents, rotation) or a sphere, each
// once and by id, in place of what `colliders` held; returns how many. Filters as Raycast; a
// non-finite centre or rotation, a zero rotation, or negative or non-finite extents or radius
// are an error line and none.
int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
               std::vector<Collider*>& colliders, int layerMask = kAllLayers,
               bool hitTriggers = false);
int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& colliders,
                  int layerMask = kAllLayers, bool hitTriggers = false);

}  // namespace Physics
}  // namespace Quarn::Engine
