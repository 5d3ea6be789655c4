#pragma once
// A sky box drawn by its own camera: the camera looks where the main camera looks, with the
// same field of view, and the sky's layers turn slowly about the vertical, each by its share.
#include "common/Array.h"
#include "core/Singleton.h"
#include "engine/math/Math.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"
#include "engine/render/Camera.h"

namespace Quarn {

class BoxSky : public Singleton<BoxSky> {
public:
    struct Layer {
        Engine::Handle<Engine::Transform> pivot;
        float rotation = 1;
        static void Bind(Engine::TypeBuilder<Layer>& type);
    };

    Engine::Handle<Engine::Camera> cam;
    float maxRotation = 1;
    Array<Layer> layer;

    float ValueRotation() const { return valueRotation; }
    void Start() override;
    void Update() override;
    static void Bind(Engine::TypeBuilder<BoxSky>& type);

private:
    float valueRotation = 0;  // degrees a second
    Engine::Vector3 vectorRotation;
};

}  // namespace Quarn
