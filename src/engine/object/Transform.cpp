/*
 * Keeps the scene hierarchy and works out world poses from it. A transform stores its position,
 * rotation and scale relative to its parent; world values are computed on demand by walking up the
 * parents, and the world setters convert back to local values and then call Moved(). Moved and
 * reparented transforms wait in two shared lists until TakeMoved and TakeReparented empty them,
 * and subtree counts of watchers let the first of these skip branches nobody watches. The lists,
 * counters and links are shared without a lock, so hierarchy work belongs on one thread at a time.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

namespace {
// Every object has exactly one transform, so scene data can name the type but never add one.
const bool registered = [] {
    Registered<Transform> r("Transform");
    TypeOf<Transform>().create = nullptr;
    return true;
}();
}  // namespace

std::vector<Transform*>& Transform::MovedList() {
    static auto* list = new std::vector<Transform*>();  // never freed: see the header
    return *list;
}

std::vector<Transform*>& Transform::ReparentedList() {
    static auto* list = new std::vector<Transform*>();  // never freed: see the header
    return *list;
}

// The slot is the entry's index in the list, and -1 means not listed. Callers check for that
// first, because a second entry would overwrite the slot and leave the earlier one untracked.
void Transform::Enlist(std::vector<Transform*>& list, Transform* t, std::int32_t& slot) {
    slot = static_cast<std::int32_t>(list.size());
    list.push_back(t);
}

// Removes in constant time by moving the last entry into the gap: taking A out of [A, B, C] gives
// [C, B], with C's slot now 0. The slot is cleared last, so that it still ends at -1 when the
// removed entry is itself the last one.
void Transform::Delist(std::vector<Transform*>& list, std::int32_t& slot, bool moved) {
    auto at = static_cast<std::size_t>(slot);
    Transform* last = list.back();
    list[at] = last;
    (moved ? last->movedSlot_ : last->reparentedSlot_) = slot;
    list.pop_back();
    slot = -1;
}

// The lists hold plain pointers, so a transform has to leave them before its memory goes.
Transform::~Transform() {
    if (movedSlot_ >= 0) Delist(MovedList(), movedSlot_, true);
    if (reparentedSlot_ >= 0) Delist(ReparentedList(), reparentedSlot_, false);
}

// The highest stamp on the path to the root, so a stamp on an ancestor counts for its descendants
// without being written to them.
std::uint64_t Transform::poseVersion() const {
    std::uint64_t version = poseStamp_;
    for (const Transform* t = parent_; t; t = t->parent_)
        version = std::max(version, t->poseStamp_);
    return version;
}

// watchedBelow_ counts the watchers of the transform itself and of its whole subtree: two on a
// child add 2 to the child and to each of its ancestors.
void Transform::CountWatched(std::int32_t change) {
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += change;
}

void Transform::Watch() {
    ++watchers_;
    CountWatched(1);
}

void Transform::Unwatch() {
    --watchers_;
    CountWatched(-1);
}

void Transform::CollectWatched(std::vector<Transform*>& out) {
    // A watched transform already taken in this pass has had its subtree walked too. If a parent
    // and its watched child have both moved, the child is therefore reported once.
    if (watchedBelow_ == 0 || takenAt_ == takes_) return;
    if (watchers_ > 0) {
        takenAt_ = takes_;
        out.push_back(this);
    }
    for (Transform* child : children_) child->CollectWatched(out);
}

void Transform::TakeMoved(std::vector<Transform*>& moved) {
    moved.clear();
    // A new pass number makes every earlier takenAt_ mark stale without visiting the transforms.
    ++takes_;
    std::vector<Transform*>& list = MovedList();
    for (Transform* t : list) {
        t->movedSlot_ = -1;
        t->CollectWatched(moved);
    }
    list.clear();
}

void Transform::TakeReparented(std::vector<Transform*>& reparented) {
    std::vector<Transform*>& list = ReparentedList();
    reparented.assign(list.begin(), list.end());
    // Cleared slots let these transforms be listed again, and keep their destructors from removing
    // entries that are gone.
    for (Transform* t : list) t->reparentedSlot_ = -1;
    list.clear();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Each part of the path names a direct child, and the first child of that name is taken without
// going back: with two children "A" of which only the second holds "B", "A/B" gives null. An empty
// path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent one to
// itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

void Transform::Unlink() {
    if (parent_) {
        // From the back: a parent's destruction removes its children last first.
        auto& siblings = parent_->children_;
        // base() of a reverse iterator points one past the element found, hence the step back.
        siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
        parent_ = nullptr;
        ++shapeChanges_;
    } else {
        World::Get().RemoveRoot(*this);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // a cycle: refused
    GameObject& g = gameObject();
    // The world pose has to be read while the old parent is still linked.
    Vector3 p = position();
    Quaternion q = rotation();
    Vector3 s = lossyScale();
    bool wasActive = g.activeInHierarchy();

    // The watched ones below go with it.
    const std::int32_t watched = watchedBelow_;
    // This must come before Unlink, which clears parent_ and with it the way to the old ancestors'
    // counts.
    if (watched > 0 && parent_) parent_->CountWatched(-watched);
    Unlink();
    ++parentChanges_;
    if (reparentedSlot_ < 0) Enlist(ReparentedList(), this, reparentedSlot_);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        if (watched > 0) newParent->CountWatched(watched);
    } else {
        World::Get().AddRoot(*this);
    }
    Moved();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(q);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // Dividing by the parent's scale keeps the world scale: 2 under a parent of 4 becomes 0.5.
        // On an axis where the parent's scale is 0 no local value can do that, so the world value
        // is stored as it is.
        SetLocalScale({ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                       ps.z != 0 ? s.z / ps.z : s.z});
    }
    if (g.constructing_) return;
    bool nowActive = g.activeSelf() && (!newParent || newParent->gameObject().activeInHierarchy());
    if (nowActive != wasActive) {
        if (nowActive)
            World::Get().Activate(g);
        else
            World::Get().Deactivate(g);
    }
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        World::Get().Roots();  // closes the holes, which leaves each root's slot its index
        return rootSlot_;
    }
    const auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
        // The clamp follows the removal, so index is the final place: with three siblings, 9
        // becomes 2, the end.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
        ++shapeChanges_;
    } else {
        World::Get().RemoveRoot(*this);
        World::Get().AddRoot(*this, index);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

Vector3 Transform::localEulerAngles() const {
    // Many angle triples give one rotation, (100, 0, 0) and (80, 180, 180) for instance. The
    // angles last set are returned while the rotation is still exactly the one they made.
    return localRotation_ == eulerHintRotation_ ? eulerHint_ : localRotation_.EulerAngles();
}

void Transform::SetLocalEulerAngles(Vector3 e) {
    auto wrap = [](float a) {
        a = Mathf::Repeat(a, 360.0f);
        // Repeat can return 360 itself, as for -0.000001, where adding 360 rounds to 360.
        return a >= 360.0f ? 0.0f : a;
    };
    localRotation_ = Quaternion::Euler(e);
    eulerHint_ = {wrap(e.x), wrap(e.y), wrap(e.z)};
    eulerHintRotation_ = localRotation_;
    Moved();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    localRotation_ =
        (parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world).Normalized();
    Moved();
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a child is turned
// under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        Quaternion world = rotation();
        SetRotation(r * world);
    }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetRotation(rotation() * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about a millionth of a unit there is no usable direction, and the rotation
    // stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// Scale, then rotation, then offset, then the parent's turn: with scale 2 and offset 1 on x, 3
// becomes 7.
Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse, outermost parent first: 7 becomes (7 - 1) / 2 = 3. An axis of
// scale 0 has lost its coordinate and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    return {localScale_.x != 0 ? v.x / localScale_.x : 0,
            localScale_.y != 0 ? v.y / localScale_.y : 0,
            localScale_.z != 0 ? v.z / localScale_.z : 0};
}

// Leaves out the offsets, since a vector has a length and direction but no place.
Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    Vector3 r = Quaternion::Inverse(localRotation_) * inParent;
    return {localScale_.x != 0 ? r.x / localScale_.x : 0,
            localScale_.y != 0 ? r.y / localScale_.y : 0,
            localScale_.z != 0 ? r.z / localScale_.z : 0};
}

}  // namespace Quarn::Engine
