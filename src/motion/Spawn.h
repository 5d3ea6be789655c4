#pragma once
// Place a copy of a template next to their object when created: SpawnChild under the object at
// its origin, SpawnSibling beside it under the same parent with its local pose. Each spawn first
// destroys the previous copy at once.
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/scene/Scene.h"

namespace Quarn {

class Spawner : public Engine::Component {
public:
    // Scene data's "template"; a missing one is an error line and no copy.
    std::shared_ptr<const Engine::Template> templateObject;

    void Awake() override { Spawn(); }
    void Spawn();

protected:
    template <class T>
    static void BindSpawn(Engine::TypeBuilder<T>& type) {
        type.Field("template", &Spawner::templateObject).Method("Spawn", &Spawner::Spawn);
    }
    // Where the copy goes, and how it is posed once there.
    virtual Engine::Transform* Parent() = 0;
    virtual void Place(Engine::Transform& copy) = 0;

private:
    Engine::Handle<Engine::GameObject> temp;  // the last copy
};

class SpawnChild : public Spawner {
public:
    static void Bind(Engine::TypeBuilder<SpawnChild>& type) { BindSpawn(type); }

private:
    Engine::Transform* Parent() override;
    void Place(Engine::Transform& copy) override;
};

class SpawnSibling : public Spawner {
public:
    static void Bind(Engine::TypeBuilder<SpawnSibling>& type) { BindSpawn(type); }

private:
    Engine::Transform* Parent() override;
    void Place(Engine::Transform& copy) override;
};

}  // namespace Quarn
