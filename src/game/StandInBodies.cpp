// Stand-in bodies for members that the other parts of the driving game define in their own
// files. Each is weak: once the part's own definition is linked in, the linker takes it and this
// one is unused. They do the least the result screen and the parking area rely on, so that this
// layer links and its tests run on their own. Delete this file once every part is in.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/DriveOutcome.h"
#include "game/MnAvatar.h"
#include "game/MnControlUI.h"
#include "game/MnMission.h"
#include "game/MnPlayer.h"
#include "game/RefBody.h"
#include "game/SensorPark.h"
#include "save/MnSave.h"

#define TARNWICK_STAND_IN __attribute__((weak))

namespace Quarn::Tarnwick {

TARNWICK_STAND_IN bool DriveOutcome::Succeed() {
    if (state_ != DriveState::Driving) return false;
    state_ = DriveState::Succeeded;
    cause_ = FailCause::None;
    return true;
}

TARNWICK_STAND_IN bool DriveOutcome::Fail(FailCause cause) {
    if (state_ != DriveState::Driving) return false;
    state_ = DriveState::Failed;
    cause_ = cause;
    ++failCount_;
    return true;
}

TARNWICK_STAND_IN bool DriveOutcome::Resume() {
    if (state_ != DriveState::Failed) return false;
    state_ = DriveState::Driving;
    cause_ = FailCause::None;
    return true;
}

TARNWICK_STAND_IN void MnMission::FixedUpdate() {}
TARNWICK_STAND_IN void MnMission::Setup() {}

TARNWICK_STAND_IN void MnAvatar::OnDestroy() {}
TARNWICK_STAND_IN void MnAvatar::Input() {}

TARNWICK_STAND_IN void MnControlUI::Timer() {}
TARNWICK_STAND_IN void MnControlUI::SetTextInfo(const std::string& value) {
    if (textInfo) textInfo->SetText(value);
}
TARNWICK_STAND_IN void MnControlUI::SetSensor(bool value) {
    if (refSensor) refSensor->SetActive(value);
}
TARNWICK_STAND_IN void MnControlUI::Register(bool value) {
    isRegistered = value;
}
TARNWICK_STAND_IN void MnControlUI::Register() {
    Singleton<MnControlUI>::Register();
}

TARNWICK_STAND_IN void RefBody::Setup() {
    controller = gameObject().GetComponent<Vehicle::Vehicle>();
}
TARNWICK_STAND_IN void RefBody::SetSensor(bool value) {
    if (sensorPark) sensorPark->gameObject().SetActive(value);
    if (MnControlUI::ins) MnControlUI::ins->SetSensor(value);
}

}  // namespace Quarn::Tarnwick

namespace Quarn {

TARNWICK_STAND_IN bool MnPlayer::AddCashNow(int value, bool) {
    if (!MnSave::ins) return false;
    const std::int64_t sum = std::int64_t{MnSave::ins->player.Cash()} + value;
    if (sum < 0) return false;
    MnSave::ins->player.SetCash(
        static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max())));
    return true;
}

}  // namespace Quarn
