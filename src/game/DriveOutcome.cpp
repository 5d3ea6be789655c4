/*
 * Runs a three-state machine in which each call checks the present state first and changes nothing
 * when it refuses, so a second Fail neither replaces the first cause nor raises the count.
 */
#include "game/DriveOutcome.h"

namespace Quarn::Tarnwick {

bool DriveOutcome::Succeed() {
    if (state_ != DriveState::Driving) return false;
    state_ = DriveState::Succeeded;
    cause_ = FailCause::None;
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

}  // namespace Quarn::Tarnwick
