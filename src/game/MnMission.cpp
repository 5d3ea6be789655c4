#include "game/MnMission.h"

#include <cmath>

#include "core/MnTime.h"
#include "engine/platform/Log.h"
#include "game/MnAvatar.h"
#include "game/MnControlUI.h"

namespace Quarn::Tarnwick {

namespace {
// Speed (km/h) times seconds to the distance the result screen shows as kilometres; the pay
// for distance is tuned to it.
constexpr float kDistancePerSpeedSecond = 0.01f;

Vehicle::Vehicle* Controller() {
    MnAvatar* avatar = MnAvatar::ins.Get();
    return avatar ? avatar->controller.Get() : nullptr;
}
}  // namespace

void MnMission::FixedUpdate() {
    Distance();
    MaxSpeed();
}

void MnMission::Setup() {
    Engine::Debug::Log("MnMission Setup");
    if (mode != 0) {
        if (asset)
            time = static_cast<float>(asset->time);
        else
            Engine::Debug::LogError(
                "MnMission: mission mode without a mission entry, no time limit");
    }
    if (MnControlUI* ui = MnControlUI::ins.Get())
        ui->Setup();
    else
        Engine::Debug::LogError("MnMission: no MnControlUI in the scene to set up");
}

void MnMission::Distance() {
    const Vehicle::Vehicle* controller = Controller();
    if (!controller) return;
    // The physics step's length: this runs once per step, however many steps a frame takes.
    distance +=
        MnTime::fixedDeltaTime * std::fabs(controller->speedKmh()) * kDistancePerSpeedSecond;
}

void MnMission::MaxSpeed() {
    const Vehicle::Vehicle* controller = Controller();
    if (!controller) return;
    if (controller->speedKmh() > speedMax) speedMax = controller->speedKmh();
}

void MnMission::Bind(Engine::TypeBuilder<MnMission>& type) {
    type.Field("pointSpawn", &MnMission::pointSpawn).Method("Setup", &MnMission::Setup);
}

namespace {
const Engine::Registered<MnMission> registered("MnMission");
}

}  // namespace Quarn::Tarnwick
