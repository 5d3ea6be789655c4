#pragma once
// The one outcome of a drive. A drive is driving, then succeeded or failed; a failure can be
// taken back by an offer (extra time, another try), a success never. Everything that could end
// or pay for a drive (the countdown, impacts, the parking area, the result screen) asks here
// first, so a late event can neither fail a won drive nor pay it twice.
#include <cstdint>

namespace Quarn::Tarnwick {

enum class DriveState : std::uint8_t { Driving, Succeeded, Failed };

// Why the drive failed; the result screen's offer follows it.
enum class FailCause : std::uint8_t { None, TimeUp, Crash };

class DriveOutcome {
public:
    DriveState State() const { return state_; }
    bool IsDriving() const { return state_ == DriveState::Driving; }
    bool IsSucceeded() const { return state_ == DriveState::Succeeded; }
    bool IsFailed() const { return state_ == DriveState::Failed; }
    // The cause of the present failure; None while driving or after a success.
    FailCause Cause() const { return cause_; }
    // Failures of this drive so far, resumed ones included: only the first earns an offer.
    int FailCount() const { return failCount_; }

    // True only for the step from driving to succeeded: the caller pays then and only then.
    bool Succeed();
    // True only for the step from driving to failed; false once succeeded or failed already.
    bool Fail(FailCause cause);
    // Back to driving after an accepted offer; true only from a failure.
    bool Resume();

private:
    DriveState state_ = DriveState::Driving;
    FailCause cause_ = FailCause::None;
    int failCount_ = 0;
};

}  // namespace Quarn::Tarnwick
