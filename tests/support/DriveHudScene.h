#pragma once
// The driving HUD of the game's content (templates/drive/Hud.json) over the small car on a wide
// ground, with the managers it talks to: the game clock, a mission of `seconds` (0: free drive),
// the result screen, the cameras ("Inner" is camera 1, camera 0 showing), the vehicle's owner
// and the tilt input. The HUD is set up and shows console 0. The caller sets the content root
// to the source tree's content and owns the world.
#include <memory>

#include "asset/AssetMission.h"
#include "core/MnTime.h"
#include "engine/object/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "game/MnAvatar.h"
#include "game/MnCamera.h"
#include "game/MnControlUI.h"
#include "game/MnMission.h"
#include "game/MnResultUI.h"
#include "input/MnInputGyro.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Tarnwick::Testing {

struct DriveHudScene {
    Engine::GameObject* root = nullptr;  // the HUD's canvas
    MnControlUI* hud = nullptr;
    MnMission* mission = nullptr;
    Vehicle::Vehicle* car = nullptr;
};

inline DriveHudScene BuildDriveHud(int seconds) {
    using Engine::GameObject;
    MnMission::mode = seconds > 0 ? 1 : 0;
    MnMission::asset.reset();
    if (seconds > 0) {
        MnMission::asset = std::make_shared<AssetMission>();
        MnMission::asset->id = 3;
        MnMission::asset->mode = 1;
        MnMission::asset->time = seconds;
    }
    Engine::Physics::LoadSettings();  // the layers' names
    DriveHudScene scene;
    GameObject& managers = GameObject::Create("Managers");
    managers.AddComponent<MnTime>();
    scene.mission = &managers.AddComponent<MnMission>();
    scene.mission->SetEnabled(false);
    scene.mission->time = static_cast<float>(seconds);
    managers.AddComponent<MnResultUI>();
    managers.AddComponent<MnInputGyro>();
    MnCamera& camera = managers.AddComponent<MnCamera>();
    camera.keyCamera.dictionary["Inner"] = 1;
    MnAvatar& avatar = managers.AddComponent<MnAvatar>();
    avatar.SetEnabled(false);

    GameObject& ground = GameObject::Create("Ground");
    ground.layer = Engine::LayerMask::NameToLayer("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<Engine::BoxCollider>().SetSize({400, 1, 400});
    GameObject& car = Engine::Instantiate(*Engine::Template::Load("vehicles/SmallCar.json"));
    car.transform().SetPosition({0, 0.5f, 0});
    scene.car = car.GetComponent<Vehicle::Vehicle>();
    avatar.controller = scene.car;

    scene.root = &Engine::Instantiate(*Engine::Template::Load("templates/drive/Hud.json"));
    scene.hud = scene.root->GetComponent<MnControlUI>();
    scene.hud->Setup();
    scene.hud->SetConsole(0);
    return scene;
}

}  // namespace Quarn::Tarnwick::Testing
