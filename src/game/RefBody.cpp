/*
 * Prepares a vehicle for the level it is in: driving content and camera where a drive takes place,
 * low beams in the garage. Setup fetches the Vehicle first because the garage step uses it, then
 * calls both level steps, and each decides for itself whether it applies. For the player's vehicle
 * the camera rig is attached and given its points before MnCamera's own Setup runs. The sensor
 * switch stands apart from this sequence.
 */
#include "game/RefBody.h"

#include <string>

#include "core/MnLoader.h"
#include "engine/platform/Log.h"
#include "game/MnCamera.h"
#include "game/MnControlUI.h"
#include "game/MnScene.h"
#include "game/SensorPark.h"

namespace Quarn::Tarnwick {

using Engine::Debug::LogError;

namespace {
constexpr int kGarageLevel = 3;
constexpr int kDrivingLevel = 4;
}  // namespace

void RefBody::Setup() {
    controller = gameObject().GetComponent<Vehicle::Vehicle>();
    SetSpace();
    SetGarage();
}

void RefBody::SetSpace() {
    // The driving level, or another level whose drive the scene manager starts (the district).
    if (MnLoader::loadedLevel != kDrivingLevel && !MnScene::ins) return;
    // The child is optional, so its absence is not logged and the camera is still set.
    if (Engine::GameObject* child = refChild.Get()) child->SetActive(true);
    SetCamera();
}

void RefBody::SetGarage() {
    if (MnLoader::loadedLevel != kGarageLevel) return;
    if (Vehicle::Vehicle* car = controller.Get())
        car->SetLowBeam(true);
    else
        LogError("RefBody on " + gameObject().name + ": no Vehicle to switch the headlights on");
}

std::string RefBody::Where() const {
    return "RefBody on " + gameObject().name;
}

// Points that no valid entry names keep the transform they had. With 3 points and keys 0, 2 and 5,
// points 0 and 2 are written, key 5 is logged and the result is false.
bool RefBody::FillCameraPoints(Array<Engine::Handle<Engine::Transform>>& point) const {
    bool complete = true;
    for (const auto& entry : keyCamera._dictionary) {
        if (entry.key < 0 || entry.key >= point.Length()) {
            LogError(Where() + ": camera point " + std::to_string(entry.key) +
                     " is beyond the cameras' " + std::to_string(point.Length()) + " points");
            complete = false;
            continue;
        }
        if (!entry.value) {
            LogError(Where() + ": camera point " + std::to_string(entry.key) + " has no transform");
            complete = false;
            continue;
        }
        point[entry.key] = entry.value;
    }
    return complete;
}

void RefBody::SetCamera() {
    // The flag has to be set before Setup runs, as nothing here tries again later.
    if (!isMine) return;
    MnCamera* camera = MnCamera::ins.Get();
    if (!camera) {
        LogError(Where() + ": no MnCamera in the scene to carry");
        return;
    }
    Engine::Transform& rig = camera->transform();
    rig.SetParent(&transform(), false);
    // With the rig now under this vehicle, clearing its local values puts it exactly at the
    // vehicle's origin, whatever offset it had before.
    rig.SetLocalPosition(Engine::Vector3{});
    rig.SetLocalRotation(Engine::Quaternion::identity());
    rig.SetLocalScale(Engine::Vector3::one());
    if (keyCamera._dictionary.Length() == 0) LogError(Where() + ": no camera points (keyCamera)");
    // The result is not used: bad entries are already logged, and the camera is set up with the
    // points it has, even when keyCamera is empty.
    FillCameraPoints(camera->point);
    camera->Setup();
}

void RefBody::SetSensor(bool value) {
    if (xCommon::SensorPark* sensor = sensorPark.Get())
        sensor->gameObject().SetActive(value);
    else
        LogError(Where() + ": no parking sensor (sensorPark)");
    // The display is handled apart from the sensor, so a vehicle without one still switches the
    // other.
    MnControlUI* ui = MnControlUI::ins.Get();
    if (ui && ui->refSensor)
        ui->refSensor->SetActive(value);
    else
        LogError(Where() + ": no sensor display (MnControlUI.refSensor)");
}

void RefBody::Bind(Engine::TypeBuilder<RefBody>& type) {
    type.Field("isMine", &RefBody::isMine)
        .Field("keyCamera", &RefBody::keyCamera)
        .Field("refChild", &RefBody::refChild)
        .Field("sensorPark", &RefBody::sensorPark)
        .Field("idConsole", &RefBody::idConsole)
        .Method("SetSensor", &RefBody::SetSensor);
}

namespace {
const Engine::Registered<RefBody> registered("RefBody");
}

}  // namespace Quarn::Tarnwick
