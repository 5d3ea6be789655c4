#pragma once
// The position node of a scene object: local pose relative to the parent, an ordered list of
// children. World values are derived on demand by walking up the parents.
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
    // colliders) can tell cheaply whether to look at it again.
    static std::uint64_t ParentChanges() { return parentChanges_; }
    // Counts the changes to the hierarchy's shape: a child or root that leaves or moves among
    // its siblings, and a local scale set to a new value. What is laid out from the hierarchy
    // (the UI) looks at it again only when the count moved.
    static std::uint64_t ShapeChanges() { return shapeChanges_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 v) { localPosition_ = v; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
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
    }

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
    void Unlink();

    Transform* parent_ = nullptr;
    std::int32_t rootSlot_ = -1;  // place in the world's roots while a root
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Quaternion eulerHintRotation_{0, 0, 0, 0};  // no rotation is all zeros: no hint yet
    Vector3 eulerHint_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace Quarn::Engine
