// The world itself: its objects, the ordered roots, lookup by path, construction of levels,
// and the reset to a fresh world. The frame, lifecycle, destruction, routines and delayed calls
// live in files of their own beside this one.
#include "engine/world/World.h"

#include <algorithm>
#include <cassert>

#include "engine/platform/Application.h"

namespace Quarn::Engine {

// Never destroyed: the process ends without running destruction steps of what is left, after
// the other statics that those steps would use are gone.
World& World::Get() {
    static World& world = *new World;
    return world;
}

World::World() {
    for (StepList& l : steps_) l.items.reserve(1024);
    pendingStarts_.reserve(1024);
    destroyQueue_.reserve(256);
    routines_.reserve(1024);
    invocations_.reserve(256);
    Application::onFocusChanged.Add(this, &World::RaiseApplicationFocus);
    Application::onPauseChanged.Add(this, &World::RaiseApplicationPause);
}

GameObject& World::Adopt(std::unique_ptr<GameObject> object) {
    GameObject& g = *object;
    g.worldSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    AddRoot(g.transform());
    return g;
}

int World::ObjectCount() const {
    return static_cast<int>(objects_.size() - hiddenObjects_);
}

void World::Hide(GameObject& root) {
    RemoveRoot(root.transform());
    std::vector<Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        GameObject& g = stack.back()->gameObject();
        stack.pop_back();
        if (!g.hidden_) {
            g.hidden_ = true;
            ++hiddenObjects_;
        }
        for (Transform* c : g.transform_->children_) stack.push_back(c);
    }
}

const std::vector<Transform*>& World::Roots() const {
    if (rootHoles_ > 0) CloseRootHoles();
    return roots_;
}

void World::AddRoot(Transform& t, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= roots_.size() - rootHoles_) {
        t.rootSlot_ = static_cast<std::int32_t>(roots_.size());
        roots_.push_back(&t);
        return;
    }
    CloseRootHoles();
    ++Transform::shapeChanges_;
    roots_.insert(roots_.begin() + index, &t);
    for (std::size_t i = static_cast<std::size_t>(index); i < roots_.size(); ++i)
        roots_[i]->rootSlot_ = static_cast<std::int32_t>(i);
}

// A removed root leaves a hole, closed when half the list is holes or when the list is read:
// removing every root, in any order, costs time in proportion to their number.
void World::RemoveRoot(Transform& t) {
    if (t.rootSlot_ < 0) return;
    roots_[static_cast<std::size_t>(t.rootSlot_)] = nullptr;
    t.rootSlot_ = -1;
    ++Transform::shapeChanges_;
    ++rootHoles_;
    while (!roots_.empty() && !roots_.back()) {
        roots_.pop_back();
        --rootHoles_;
    }
    if (rootHoles_ * 2 > roots_.size()) CloseRootHoles();
}

void World::CloseRootHoles() const {
    std::size_t out = 0;
    for (Transform* t : roots_) {
        if (!t) continue;
        t->rootSlot_ = static_cast<std::int32_t>(out);
        roots_[out++] = t;
    }
    roots_.resize(out);
    rootHoles_ = 0;
}

GameObject* World::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Transform* r : roots_) {
        if (!r || r->gameObject().name != first) continue;
        if (slash == std::string_view::npos) return &r->gameObject();
        if (Transform* t = r->Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

namespace {
// Walks the active objects below `t` in hierarchy order until `visit` returns true.
template <class F>
bool VisitActive(Transform& t, F& visit) {
    GameObject& g = t.gameObject();
    if (!g.activeInHierarchy()) return false;
    if (visit(g)) return true;
    for (int i = 0; i < t.childCount(); ++i) {
        if (VisitActive(t.GetChild(i), visit)) return true;
    }
    return false;
}

// The first active object that passes the test, in hierarchy order.
template <class F>
GameObject* FindFirstActive(const std::vector<Transform*>& roots, F test) {
    GameObject* found = nullptr;
    auto visit = [&](GameObject& g) {
        if (test(g)) found = &g;
        return found != nullptr;
    };
    for (Transform* r : roots) {
        if (r && VisitActive(*r, visit)) break;
    }
    return found;
}
}  // namespace

GameObject* World::FindByName(std::string_view name) const {
    return FindFirstActive(roots_, [name](const GameObject& g) { return g.name == name; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindFirstActive(roots_, [tag](const GameObject& g) { return g.CompareTag(tag); });
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    auto visit = [&](GameObject& g) {
        if (g.CompareTag(tag)) out.push_back(&g);
        return false;
    };
    for (Transform* r : roots_) {
        if (r) VisitActive(*r, visit);
    }
}

void World::EndConstruction(const std::vector<GameObject*>& roots) {
    assert(constructing_ > 0);
    if (--constructing_ > 0) return;
    for (GameObject* g : roots) {
        g->constructing_ = false;
        std::vector<Transform*> stack{&g->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject().constructing_ = false;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    for (GameObject* g : roots) {
        if (!g->transform().parent() || g->transform().parent()->gameObject().activeInHierarchy())
            Activate(*g);
    }
}

void World::Reset() {
    resetting_ = true;
    while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());  // holes never trail
    while (!objects_.empty()) DestroyNow(*objects_.back());  // objects kept out of the roots
    resetting_ = false;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]) routines_[i].destroy();
    }
    routines_.clear();
    invocations_.clear();
    pendingStarts_.clear();
    destroyQueue_.clear();
    for (StepList& l : steps_) {
        l.items.clear();
        l.holes = 0;
    }
    hiddenObjects_ = 0;
    physicsStep = physicsEvents = downloads = levelCompletion = nullptr;
    inputSteps = {};
    frameIndex_ = 0;
}

}  // namespace Quarn::Engine
