// The mission run, the result screen, the cameras and the vehicle owner have sources of their
// own, written beside this one. Until they are in the tree, these small stand-ins keep to the
// same declarations so that the game links; each drops out once its real source is present.
#include "core/MnTime.h"
#include "game/DriveOutcome.h"
#include "game/MnAvatar.h"
#include "game/MnCamera.h"
#include "game/MnMission.h"
#include "game/MnResultUI.h"

namespace Quarn::Tarnwick {

#if !__has_include("game/DriveOutcome.cpp")
bool DriveOutcome::Succeed() {
    if (state_ != DriveState::Driving) return false;
    state_ = DriveState::Succeeded;
    return true;
}
bool DriveOutcome::Fail(FailCause cause) {
    if (state_ != DriveState::Driving) return false;
    state_ = DriveState::Failed;
    cause_ = cause;
    ++failCount_;
    return true;
}
bool DriveOutcome::Resume() {
    if (state_ != DriveState::Failed) return false;
    state_ = DriveState::Driving;
    cause_ = FailCause::None;
    return true;
}
#endif

#if !__has_include("game/MnMission.cpp")
void MnMission::Setup() {}
void MnMission::FixedUpdate() {}
#endif

#if !__has_include("game/MnAvatar.cpp")
void MnAvatar::OnDestroy() {}
void MnAvatar::Input() {}
#endif

#if !__has_include("game/MnCamera.cpp")
void MnCamera::Start() {
    keyCamera.Setup();
}
bool MnCamera::TryGetIndex(const std::string& key, std::uint8_t& index) const {
    const auto found = keyCamera.dictionary.find(key);
    if (found == keyCamera.dictionary.end()) return false;
    index = found->second;
    return true;
}
#endif

#if !__has_include("game/MnResultUI.cpp")
void MnResultUI::SetFail(FailCause cause) {
    if (MnMission::ins->Fail(cause)) MnTime::SetPause(true);
}
void MnResultUI::ResumeDrive() {
    if (!MnMission::ins->Resume()) return;
    MnTime::SetPause(false);
}
#endif

}  // namespace Quarn::Tarnwick
