#pragma once
// The entries of the vehicle parts, each on its part's template object: a body (whose template
// also carries the car's Rigidbody and Vehicle, with the places of its wheels and paint), a
// wheel set, and a paint colour.
#include "asset/AssetBase.h"
#include "engine/containers/Notification.h"
#include "engine/math/Math.h"

namespace Quarn::Tarnwick {

class AssetBody : public Asset::AssetMainM {
public:
    // Raised by every body that is created in the scene (a clone, never the catalogue's own
    // template): the garage shows the figures of the body that the preview has just built.
    static inline Engine::Notification<AssetBody&> onCreated;

    void Awake() override { onCreated.Raise(*this); }

    static void Bind(Engine::TypeBuilder<AssetBody>& type);
};

class AssetWheel : public Asset::AssetMainM {
public:
    static void Bind(Engine::TypeBuilder<AssetWheel>& type);
};

// `color` paints the vehicle's material; `spriteTint` tints the colour's button in the garage.
class AssetColor : public Asset::AssetMainM {
public:
    Engine::Color spriteTint = Engine::Color::white();
    Engine::Color color = Engine::Color::white();

    static void Bind(Engine::TypeBuilder<AssetColor>& type);
};

}  // namespace Quarn::Tarnwick
