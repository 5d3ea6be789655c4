// The mission run, the result screen, the cameras and the vehicle owner have sources of their
// own, written beside this one. Until they are in the tree, these small stand-ins keep to the
// same declarations so that the game links. Each drops out once its real source is present,
// and each is weak besides: a build that still holds this file's older object (a compiler cache
// does not see a new file appear) links the real definitions over them.
#include "core/MnTime.h"
#include "game/DriveOutcome.h"
#include "game/MnAvatar.h"
#include "game/MnCamera.h"
#include "game/MnMission.h"
#include "game/MnResultUI.h"

namespace Quarn::Tarnwick {

#if !__has_include("game/DriveOutcome.cpp")
[[gnu::weak]] bool DriveOutcome::Succeed() {
    if (state_ != DriveState::Driving) return false;
    state_ = DriveState::Succeeded;
    return true;
}
[[gnu::weak]] bool DriveOutcome::Fail(FailCause cause) {
    if (state_ != DriveState::Driving) return false;
    state_ = DriveState::Failed;
    cause_ = cause;
    ++failCount_;
    return true;
}
[[gnu::weak]] bool DriveOutcome::Resume() {
    if (state_ != DriveState::Failed) return false;
    state_ = DriveState::Driving;
    cause_ = FailCause::None;
    return true;
}
#endif

#if !__has_include("game/MnMission.cpp")
[[gnu::weak]] void MnMission::Setup() {}
[[gnu::weak]] void MnMission::FixedUpdate() {}
#endif

#if !__has_include("game/MnAvatar.cpp")
[[gnu::weak]] void MnAvatar::OnDestroy() {}
[[gnu::weak]] void MnAvatar::Input() {}
#endif

#if !__has_include("game/MnCamera.cpp")
[[gnu::weak]] void MnCamera::Start() {
    keyCamera.Setup();
}
[[gnu::weak]] bool MnCamera::TryGetIndex(const std::string& key, std::uint8_t& index) const {
    const auto found = keyCamera.dictionary.find(key);
    if (found == keyCamera.dictionary.end()) return false;
    index = found->second;
    return true;
}
#endif

#if !__has_include("game/MnResultUI.cpp")
[[gnu::weak]] void MnResultUI::SetFail(FailCause cause) {
    if (MnMission::ins->Fail(cause)) MnTime::SetPause(true);
}
[[gnu::weak]] void MnResultUI::ResumeDrive() {
    if (!MnMission::ins->Resume()) return;
    MnTime::SetPause(false);
}
#endif

}  // namespace Quarn::Tarnwick
