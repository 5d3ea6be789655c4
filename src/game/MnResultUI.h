#pragma once
// The driving level's result screen: the failure window with one offer per level (extra time
// after a time-out, another try after a crash), or the success window, where the drive is paid
// at once and the count-up only shows the figures. Both windows pause the game clock; the
// count-up runs on unscaled time.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "asset/AssetMission.h"
#include "core/Singleton.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"
#include "engine/world/Routine.h"
#include "game/DriveOutcome.h"

namespace Quarn::Tarnwick {

// What a successful drive pays: cash (never negative) and score (may be negative).
struct DriveReward {
    std::int32_t cash = 0;
    std::int32_t score = 0;
};

// The drive's figures as they stood when it ended.
struct DriveFigures {
    float time = 0;  // seconds left
    std::int32_t penalty = 0;
    float speedMax = 0;  // km/h
    float distance = 0;  // km
};

class MnResultUI : public Singleton<MnResultUI> {
public:
    Engine::Handle<Engine::GameObject> refFail;
    Engine::Handle<Engine::GameObject> refSuccess;
    Engine::Handle<Engine::GameObject> refDemo;
    Engine::Handle<Engine::GameObject> refExtraLife;
    Engine::Handle<Engine::GameObject> refExtraTime;
    Engine::Handle<Engine::Text> valueSpeedMax, cashSpeedMax;
    Engine::Handle<Engine::Text> valueDistance, cashDistance;
    Engine::Handle<Engine::Text> valueTime, cashTime;
    Engine::Handle<Engine::Text> valuePenalty, cashPenalty;
    Engine::Handle<Engine::Text> cashMission;
    Engine::Handle<Engine::Text> cashTotal;
    Engine::Handle<Engine::Text> scoreTotal;
    Engine::Handle<Engine::GameObject> refNewRecord;
    Engine::Handle<Engine::GameObject> refAnimFinish;

    // Called by the HUD on a time-out or a crash. Fails MnMission's outcome; when that refuses
    // (the drive is won, or failed already) nothing happens. Else shows the failure window,
    // pauses the clock and makes the offer.
    void SetFail(FailCause cause);
    // Called by the parking area. Succeeds MnMission's outcome; when that refuses nothing
    // happens. The demo mission shows refDemo and pays nothing; any other mission is paid,
    // recorded and unlocks the next at once, then AnimWnSuccess and AnimWnValue count up.
    // Reached outside a mission it is an error line.
    void SetSuccess();
    // Bound to the offers' acceptance (AddExtraTime calls it after adding time): resumes the
    // outcome, hides the windows, lifts their pause and enables the countdown again.
    void ResumeDrive();
    // Select the next mission (after the last, the first) or keep the selection; the level load
    // is a separate binding.
    void ButtonMissionNext();
    void ButtonMissionSame() {}
    void DisableAll();
    // No offer after the drive's first failure (MnMission.outcome counts them); else the offer
    // that follows the failure's cause.
    void SetLifeReward();
    // Raises SvMission.max and the player's level to the next position, unlocks it; after the
    // last mission of the table both stay at the last position.
    void UnlockMissionNext();

    // The sum of the rows in single precision, rounded up; cash at least 0 and both within
    // 32 bits.
    static DriveReward Reward(float speedMax, float distance, float time, std::int32_t penalty,
                              const AssetMission& asset);

    // The desktop's one line at the end of a drive, such as "result: success mission 2
    // time-left 23.4 s penalties 0 top-speed 87.0 km/h distance 0.93 cash +930 score +465
    // total-cash 5930" or "result: failure mission 2 cause crash"; mission -1 is "mission free".
    static std::string ResultLine(bool success, FailCause cause, std::int32_t mission,
                                  const DriveFigures& figures, const DriveReward& reward,
                                  std::int64_t totalCash);
    // Receives that line once per outcome (a success, each failure); the app prints it.
    static inline std::function<void(std::string_view)> onResultLine;

    static void Bind(Engine::TypeBuilder<MnResultUI>& type);

private:
    // Pays the cash, stores the score (refNewRecord when it is at least the stored one), adds
    // it to the player's total, reports the total to "Leaderboard", UnlockMissionNext().
    void Pay(const DriveReward& reward);
    Engine::Routine AnimWnSuccess(DriveReward reward);
    Engine::Routine AnimWnValue();
    void Report(bool success, FailCause cause, const DriveReward& reward);

    DriveFigures figures_;    // taken at success: the rows show these
    bool newRecord_ = false;  // decided at success, shown when the count-up ends
};

}  // namespace Quarn::Tarnwick
