#pragma once
// Marks a vehicle, the player's or not: its camera points, its dashboard, its driving-only
// content and its parking sensor. Only the player's vehicle (isMine) takes the camera.
#include <cstdint>
#include <string>

#include "common/Array.h"
#include "common/xDictionary.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "vehicle/Vehicle.h"

namespace Quarn::xCommon {
class SensorPark;
}

namespace Quarn::Tarnwick {

class RefBody : public Engine::Component {
public:
    // Set by MnAvatar.SetAvatar in the frame the vehicle is spawned, before its first frame.
    bool isMine = false;
    // Camera index to the transform on this vehicle that camera sits at.
    xDictionary::IntTransform keyCamera;
    Engine::Handle<Engine::GameObject> refChild;
    Engine::Handle<xCommon::SensorPark> sensorPark;
    std::int32_t idConsole = 0;
    Engine::Handle<Vehicle::Vehicle> controller;  // on the same object, fetched in Setup

    void Start() override { Setup(); }

    void Setup();  // controller, then SetSpace(), then SetGarage()
    // In the driving level: refChild on, then SetCamera().
    void SetSpace();
    // In the garage level: low-beam headlights on.
    void SetGarage();
    // The player's vehicle only: carries MnCamera, fills its points from keyCamera's list (not
    // its map, so a later entry of one key wins), then MnCamera.Setup().
    void SetCamera();
    // Shows or hides this vehicle's sensor and the HUD's sensor display together.
    void SetSensor(bool value);

    // Writes keyCamera's entries into the cameras' points in list order. An entry whose key is
    // beyond the points or whose transform is missing is an error line and is skipped; false
    // when any was.
    bool FillCameraPoints(Array<Engine::Handle<Engine::Transform>>& point) const;

    static void Bind(Engine::TypeBuilder<RefBody>& type);

private:
    std::string Where() const;
};

}  // namespace Quarn::Tarnwick
