#pragma once
// A scene object: name, tag, layer, active flag, a transform (always its first component) and an
// ordered list of components. Objects are owned by the world; code holds them by handle.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Object.h"

namespace Quarn::Engine {

struct TypeInfo;
struct Value;

class GameObject final : public Object {
public:
    // A new active root object in the running world; its components' creation steps run as
    // they are added.
    static GameObject& Create(std::string name = "GameObject");

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31, see Layers.h

    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    template <class T>
    T& AddComponent();
    Component& AddComponent(const TypeInfo& type);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // This object and its descendants in hierarchy order; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object and its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInParent(std::vector<T*>& out) const;

    // Calls the registered method of that name on every component of this object that has one.
    // Returns how many were called.
    int SendMessage(std::string_view method);
    int SendMessage(std::string_view method, const Value& argument);

    // Survives level loads (set on a root object; a child follows its root).
    bool KeptOnLoad() const;
    void MarkKeptOnLoad();
    bool DestroyPending() const { return destroyPending_; }

    // The level the object belongs to (its build index), or -1 for objects made at run time.
    int level = -1;

private:
    friend class World;
    friend class Transform;
    GameObject(std::string name, bool active);

    Component& Attach(std::unique_ptr<Component> component, const TypeInfo* type, StepMask steps);
    // The first match when all is null, else every match appended to all.
    template <class T>
    T* FindDown(bool includeInactive, std::vector<T*>* all) const;

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::size_t worldSlot_ = 0;  // place in the world's object list
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool keptOnLoad_ = false;
    bool destroyPending_ = false;
    bool constructing_ = false;  // being built by the scene loader: no lifecycle yet
    bool hidden_ = false;        // in a template's tree
};

}  // namespace Quarn::Engine

#include "engine/object/GameObject.inl"
