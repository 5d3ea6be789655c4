#pragma once
// The position node of a scene object: local pose relative to the parent, an ordered list of
// children. World values are derived on demand by walking up the parents.
//
// Pose changes are counted: every local pose, scale or parent set stamps the transform with the
// next number of one clock shared by all, and a transform's poseVersion is the newest stamp
// along its chain of parents, so it grows whenever its world pose may have changed, through a
// parent's move too. What keeps a copy of world poses (the physics world's static colliders)
// watches the transforms it copies: a watched transform moved, or one with watched ones below
// it, is noted once until the watcher takes the list, so that a step costs nothing for what
// stood still.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"

namespace Quarn::Engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Transform* parent() const { return parent_; }
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children_; }
    // A descendant by slash-separated path of names ("Body/Wheel"), or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Re-parents; keeps the world pose when worldPositionStays, else keeps the local pose.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    // Counts the re-parentings so far, so that what depends on the hierarchy (a body's
    // colliders) can tell cheaply whether to look at it again, and where: the transforms given
    // another parent since the last call, each once, in place of what `reparented` held.
    static std::uint64_t ParentChanges() { return parentChanges_; }
    static void TakeReparented(std::vector<Transform*>& reparented);
    // Counts the changes to the hierarchy's shape: a child or root that leaves or moves among
    // its siblings, and a local scale set to a new value. What is laid out from the hierarchy
    // (the UI) looks at it again only when the count moved.
    static std::uint64_t ShapeChanges() { return shapeChanges_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 v) {
        localPosition_ = v;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.Normalized();
        Moved();
    }
    // The angles last set, while the rotation is still the one they gave; else the angles read
    // back from the rotation. Either way each lies in 0..360. Keeping the set angles keeps
    // per-axis changes steady: a pitch past 90 reads back from the rotation as other angles.
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 v) {
        if (v == localScale_) return;
        localScale_ = v;
        ++shapeChanges_;
        Moved();
    }

    // Grows whenever the world pose may have changed: this transform's or an ancestor's local
    // pose, scale or parent set. Equal versions mean an unchanged world pose.
    std::uint64_t poseVersion() const;
    // Watching (counted: each Watch is ended by one Unwatch, before the transform goes).
    void Watch();
    void Unwatch();
    // The watched transforms moved since the last call, each once, in place of what `moved`
    // held: those set themselves and those below a transform that was set.
    static void TakeMoved(std::vector<Transform*>& moved);

    ~Transform() override;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

private:
    friend class GameObject;
    friend class World;
    static inline std::uint64_t parentChanges_ = 0;
    static inline std::uint64_t shapeChanges_ = 0;
    static inline std::uint64_t poseClock_ = 0;
    // Transforms set since the last TakeMoved that are watched or have watched ones below, and
    // those given another parent since the last TakeReparented; they outlive every transform,
    // those torn down at exit included. A transform knows its place in each, or -1.
    static std::vector<Transform*>& MovedList();
    static std::vector<Transform*>& ReparentedList();
    static void Enlist(std::vector<Transform*>& list, Transform* t, std::int32_t& slot);
    static void Delist(std::vector<Transform*>& list, std::int32_t& slot, bool moved);
    static inline std::uint64_t takes_ = 0;  // TakeMoved calls so far
    void Unlink();
    void Moved() {
        poseStamp_ = ++poseClock_;
        if (watchedBelow_ > 0 && movedSlot_ < 0) Enlist(MovedList(), this, movedSlot_);
    }
    // Adds to the count of watched transforms at and below this one, and its ancestors'.
    void CountWatched(std::int32_t change);
    void CollectWatched(std::vector<Transform*>& out);

    Transform* parent_ = nullptr;
    std::int32_t rootSlot_ = -1;  // place in the world's roots while a root
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Quaternion eulerHintRotation_{0, 0, 0, 0};  // no rotation is all zeros: no hint yet
    Vector3 eulerHint_{};
    Vector3 localScale_{1, 1, 1};
    std::uint64_t poseStamp_ = 0;
    std::uint64_t takenAt_ = 0;      // the TakeMoved that last listed it
    std::int32_t watchers_ = 0;      // Watch calls not yet ended
    std::int32_t watchedBelow_ = 0;  // watchers of this transform and of those below it
    std::int32_t movedSlot_ = -1;
    std::int32_t reparentedSlot_ = -1;
};

}  // namespace Quarn::Engine
