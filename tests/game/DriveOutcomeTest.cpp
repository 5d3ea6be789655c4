// The drive's one outcome: a success is final, a failure counts once and only a failure resumes.
#include <gtest/gtest.h>

#include <vector>

#include "game/DriveOutcome.h"

namespace Quarn::Tarnwick {
namespace {

// Replays lists of steps against a new DriveOutcome and compares the answer to each step as well
// as the state left at the end. Apply turns a step into one call and hands back whether it took
// effect. Each row of the table gets its own outcome, so nothing carries over from one row to the
// next.
enum class Step { Succeed, FailTime, FailCrash, Resume };

bool Apply(DriveOutcome& outcome, Step step) {
    switch (step) {
        case Step::Succeed:
            return outcome.Succeed();
        case Step::FailTime:
            return outcome.Fail(FailCause::TimeUp);
        case Step::FailCrash:
            return outcome.Fail(FailCause::Crash);
        case Step::Resume:
            return outcome.Resume();
    }
    // Every Step returns inside the switch; this gives the function a value on the path after it.
    return false;
}

TEST(DriveOutcomeTest, OnlyTheStepsOutOfTheRightStateTakeEffect) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        // One answer per step, in the same order. The vectors are compared whole, so a row with
        // too few or too many answers fails.
        std::vector<bool> taken;
        DriveState state;
        FailCause cause;
        int failures;
    } cases[] = {
        {"a success is final",
         {Step::Succeed, Step::FailCrash, Step::Resume, Step::Succeed},
         {true, false, false, false},
         DriveState::Succeeded,
         FailCause::None,
         0},
        {"a failure counts once",
         {Step::FailTime, Step::FailCrash, Step::Succeed},
         {true, false, false},
         DriveState::Failed,
         FailCause::TimeUp,
         1},
        {"resume only from a failure",
         {Step::Resume, Step::FailCrash, Step::Resume, Step::Resume},
         {false, true, true, false},
         DriveState::Driving,
         FailCause::None,
         1},
        {"a resumed drive fails again and can still win",
         {Step::FailTime, Step::Resume, Step::FailCrash, Step::Resume, Step::Succeed},
         {true, true, true, true, true},
         DriveState::Succeeded,
         FailCause::None,
         2},
        {"the second failure's cause is kept",
         {Step::FailTime, Step::Resume, Step::FailCrash},
         {true, true, true},
         DriveState::Failed,
         FailCause::Crash,
         2},
    };
    // In the third row Resume on a new drive answers false, FailCrash true, the next Resume true
    // and the last false: the drive is back at Driving with its cause cleared, while the failure
    // count stays 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DriveOutcome outcome;
        std::vector<bool> taken;
        for (Step s : c.steps) taken.push_back(Apply(outcome, s));
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(outcome.State(), c.state);
        EXPECT_EQ(outcome.Cause(), c.cause);
        EXPECT_EQ(outcome.FailCount(), c.failures);
        EXPECT_EQ(outcome.IsDriving(), c.state == DriveState::Driving);
    }
}

}  // namespace
}  // namespace Quarn::Tarnwick
