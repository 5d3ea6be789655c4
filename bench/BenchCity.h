#pragma once
// The benchmarks' city block: a fresh world on the virtual clock, a ground slab and 2,000
// static boxes (kerbs and walls) on a 50 x 40 grid 4 m apart around the origin.
#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"

namespace Quarn::Engine::Bench {

inline void FreshWorld() {
    World::Get().Reset();
    Time::Reset();
}

inline GameObject& AddGround(Vector3 centre, Vector3 size, int layer = 0) {
    GameObject& ground = GameObject::Create("Ground");
    ground.layer = layer;
    ground.transform().SetPosition(centre);
    ground.AddComponent<BoxCollider>().SetSize(size);
    return ground;
}

inline void AddBlocks() {
    for (int i = 0; i < 2000; ++i) {
        GameObject& g = GameObject::Create("Block");
        g.transform().SetPosition(
            {4.0f * static_cast<float>(i % 50 - 25), 1, 4.0f * static_cast<float>(i / 50 - 20)});
        g.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    }
}

}  // namespace Quarn::Engine::Bench
