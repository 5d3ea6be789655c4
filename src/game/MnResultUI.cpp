/*
 * Ends a drive: it turns the outcome in MnMission into a failure or success window, a payment and
 * a result line. MnMission's Fail, Succeed and Resume act as gates, and nothing is shown or paid
 * when they refuse. On success the figures are copied first, Reward turns them into cash and
 * score, Pay writes them to the save, and only then do two routines count them up. The payment
 * therefore does not depend on the animation finishing.
 */
#include "game/MnResultUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "advert/ADManager.h"
#include "asset/MnAsset.h"
#include "core/MnTime.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "game/MnControlUI.h"
#include "game/MnMission.h"
#include "game/MnPlayer.h"
#include "messenger/Messenger.h"
#include "save/MnSave.h"
#include "services/MnSocial.h"

namespace Quarn::Tarnwick {

namespace {

// Matches the five rows of AnimWnValue at one second each, so the totals and the rows finish at
// about the same time.
constexpr float kCountUpSeconds = 5;
constexpr float kRowSeconds = 1;

void SetActive(const Engine::Handle<Engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

// Rounds to the given number of decimals: 23.46 with 1 decimal gives 23.5.
std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

void SetText(const Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Casting an out-of-range or non-finite double to an integer is undefined, so 3e9 becomes
// 2147483647 and NaN or infinity becomes 0.
std::int32_t ToInt32(double value) {
    if (!std::isfinite(value)) return 0;
    value = std::clamp(value, double(std::numeric_limits<std::int32_t>::min()),
                       double(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(value);
}

// Only lengthens; an array that is long enough stays as it is. Callers pass the index plus one, so
// index 4 needs length 5.
template <class T>
void Grow(Array<T>& array, int length) {
    if (array.Length() >= length) return;
    Array<T> grown = Array<T>::New(static_cast<std::size_t>(length));
    for (int i = 0; i < array.Length(); ++i) grown[i] = array[i];
    array = grown;
}

// Returns null for an empty table as well, so a caller holding a table may divide by Count() or
// use Count() - 1 as an index.
Asset::DBM0* MissionTable(const char* caller) {
    if (!MnAsset::ins || !MnAsset::ins->dbAsset) {
        Engine::Debug::LogError(std::string("MnResultUI: ") + caller + ": no mission table");
        return nullptr;
    }
    Asset::DBM0* table = MnAsset::ins->dbAsset->GetDB(std::string_view("Mission"));
    if (!table || table->Count() == 0)
        Engine::Debug::LogError(std::string("MnResultUI: ") + caller + ": no mission table");
    return table && table->Count() > 0 ? table : nullptr;
}

void ShowAdvert() {
    Advert::ADManager::Instance().ShowYS();
}

}  // namespace

// Example: 100 km/h, 2 km, 10 s left at a priceTime of 5, one penalty and a price of 500 give 350
// + 50 + 50 - 100 + 500 = 850, so cash 850 and score 425.
DriveReward MnResultUI::Reward(float speedMax, float distance, float time, std::int32_t penalty,
                               const AssetMission& asset) {
    // In single precision and in this order, so the figures match the rows.
    float sum = 0;
    sum += speedMax * 3.5f;
    sum += distance * 25.0f;
    sum += time * static_cast<float>(asset.priceTime);
    sum -= static_cast<float>(penalty) * 100.0f;
    sum += static_cast<float>(asset.price);
    DriveReward reward;
    reward.cash = ToInt32(std::ceil(static_cast<double>(sum)));
    // Taken before cash is raised to 0, so a bad drive has a negative score: a sum of -600 gives
    // score -300 and cash 0.
    reward.score = ToInt32(std::ceil(static_cast<double>(reward.cash) * 0.5));
    if (reward.cash < 0) reward.cash = 0;
    return reward;
}

std::string MnResultUI::ResultLine(bool success, FailCause cause, std::int32_t mission,
                                   const DriveFigures& figures, const DriveReward& reward,
                                   std::int64_t totalCash) {
    std::string line = success ? "result: success mission " : "result: failure mission ";
    line += mission < 0 ? std::string("free") : std::to_string(mission);
    if (!success) {
        line += " cause ";
        line += cause == FailCause::Crash    ? "crash"
                : cause == FailCause::TimeUp ? "time-out"
                                             : "none";
        return line;
    }
    auto sign = [](std::int32_t v) { return (v < 0 ? "" : "+") + std::to_string(v); };
    line += " time-left " + Fixed(double(figures.time), 1) + " s";
    line += " penalties " + std::to_string(figures.penalty);
    line += " top-speed " + Fixed(double(figures.speedMax), 1) + " km/h";
    line += " distance " + Fixed(double(figures.distance), 2);
    line += " cash " + sign(reward.cash) + " score " + sign(reward.score);
    line += " total-cash " + std::to_string(totalCash);
    return line;
}

// After Pay the total read here includes the reward, which is why SetSuccess calls Pay first.
// Outside a mission the index passed is -1, which ResultLine prints as free.
void MnResultUI::Report(bool success, FailCause cause, const DriveReward& reward) {
    if (!onResultLine) return;
    std::int64_t total = MnSave::ins ? MnSave::ins->player.Cash() : 0;
    std::int32_t mission = MnMission::mode == 1 ? MnMission::indexCurrent : -1;
    onResultLine(ResultLine(success, cause, mission, figures_, reward, total));
}

void MnResultUI::DisableAll() {
    SetActive(refDemo, false);
    SetActive(refFail, false);
    SetActive(refSuccess, false);
}

void MnResultUI::SetFail(FailCause cause) {
    if (!MnMission::ins) {
        Engine::Debug::LogError("MnResultUI: SetFail: no MnMission in the scene");
        return;
    }
    // A further report while the drive has already failed stops here, so the advert and the result
    // line come once per failure.
    if (!MnMission::ins->Fail(cause)) return;
    DisableAll();
    SetActive(refFail, true);
    MnTime::SetPause(true);
    ShowAdvert();
    SetLifeReward();
    Report(false, cause, {});
}

// Both offers are hidden first, so one left from an earlier failure cannot stay visible. The
// current failure is already counted: 1 allows an offer, 2 does not.
void MnResultUI::SetLifeReward() {
    SetActive(refExtraLife, false);
    SetActive(refExtraTime, false);
    if (!MnMission::ins) return;
    const DriveOutcome& outcome = MnMission::ins->outcome;
    if (outcome.FailCount() > 1) return;
    // The offer follows why the drive failed, not the time left on the clock.
    if (outcome.Cause() == FailCause::TimeUp) SetActive(refExtraTime, true);
    if (outcome.Cause() == FailCause::Crash) SetActive(refExtraLife, true);
}

void MnResultUI::ResumeDrive() {
    if (!MnMission::ins) {
        Engine::Debug::LogError("MnResultUI: ResumeDrive: no MnMission in the scene");
        return;
    }
    if (!MnMission::ins->Resume()) return;
    DisableAll();
    SetActive(refExtraLife, false);
    SetActive(refExtraTime, false);
    MnTime::SetPause(false);
    if (MnMission::HasTimeLimit()) {
        if (MnControlUI::ins)
            MnControlUI::ins->SetEnabled(true);
        else
            Engine::Debug::LogError("MnResultUI: ResumeDrive: no MnControlUI for the countdown");
    }
}

void MnResultUI::SetSuccess() {
    if (!MnMission::ins) {
        Engine::Debug::LogError("MnResultUI: SetSuccess: no MnMission in the scene");
        return;
    }
    const std::shared_ptr<AssetMission> asset = MnMission::asset;
    // Checked before Succeed, so a call outside a mission leaves the outcome unchanged.
    if (MnMission::mode != 1 || !asset) {
        Engine::Debug::LogError("MnResultUI: SetSuccess outside a mission");
        return;
    }
    if (!MnMission::ins->Succeed()) return;
    const MnMission& mission = *MnMission::ins;
    figures_ = {mission.time, mission.penalty, mission.speedMax, mission.distance};
    DisableAll();
    MnTime::SetPause(true);
    if (asset->id == 0) {
        // The demo mission pays nothing, stores nothing and unlocks nothing.
        SetActive(refDemo, true);
        Report(true, FailCause::None, {});
        return;
    }
    const DriveReward reward =
        Reward(figures_.speedMax, figures_.distance, figures_.time, figures_.penalty, *asset);
    // Runs before the routines because it sets newRecord_, which AnimWnSuccess shows at its end.
    Pay(reward);
    Report(true, FailCause::None, reward);
    StartRoutine(AnimWnSuccess(reward));
    StartRoutine(AnimWnValue());
}

// A missing MnPlayer or MnSocial costs only its own step, while without MnSave nothing after the
// cash is done. The unlock comes last and does not depend on the score.
void MnResultUI::Pay(const DriveReward& reward) {
    if (MnPlayer::ins)
        MnPlayer::ins->AddCashNow(reward.cash, false);
    else
        Engine::Debug::LogError("MnResultUI: no MnPlayer to pay " + std::to_string(reward.cash));
    newRecord_ = false;
    if (!MnSave::ins) {
        Engine::Debug::LogError("MnResultUI: no MnSave to record the score");
        return;
    }
    Save::SvMission& record = MnSave::ins->mission;
    const int id = MnMission::asset->id;
    if (id >= 0) {
        const int stored = id < record.score.Length() ? record.score[id] : 0;
        // Compared before the new score is written. A mission beyond the end of the array counts
        // as 0, so there a score of 0 or more is a record and -300 is not.
        newRecord_ = reward.score >= stored;
        Grow(record.score, id + 1);
        record.score[id] = reward.score;
        record.Save();
    } else {
        Engine::Debug::LogError("MnResultUI: mission id " + std::to_string(id) + " has no score");
    }
    Save::SvPlayer& player = MnSave::ins->player;
    // Added in double, which holds every sum of two 32-bit values exactly, then clamped: a total
    // near the limit stops there instead of wrapping.
    player.SetScore(ToInt32(double(player.Score()) + double(reward.score)));
    if (MnSocial::ins)
        MnSocial::ins->ReportScore("Leaderboard", player.Score());
    else
        Engine::Debug::LogError("MnResultUI: no MnSocial to report the score");
    UnlockMissionNext();
}

void MnResultUI::UnlockMissionNext() {
    if (!MnSave::ins) {
        Engine::Debug::LogError("MnResultUI: UnlockMissionNext: no MnSave");
        return;
    }
    // From -1 the next position is 0. In a table of 10, finishing position 4 gives 5, and
    // finishing 9 gives 10, which is cut back to 9.
    int next = std::max(MnMission::indexCurrent + 1, 0);
    // After the last mission there is no next one: the progress stays at the last.
    if (const Asset::DBM0* table = MissionTable("UnlockMissionNext"))
        next = std::min(next, table->Count() - 1);
    Save::SvMission& record = MnSave::ins->mission;
    // The progress only rises: replaying mission 2 with a maximum of 7 leaves 7, and the level
    // below is taken from that maximum, not from next.
    if (record.Max() < next) record.SetMax(next);
    Grow(record.unlocked, next + 1);
    record.unlocked[next] = true;
    record.Save();
    MnSave::ins->player.SetLevel(record.Max());
}

void MnResultUI::ButtonMissionNext() {
    const Asset::DBM0* table = MissionTable("ButtonMissionNext");
    if (!table) return;
    const int count = table->Count();
    // Wraps around: with 10 entries 9 leads to 0, and -1 also gives 0. The added count keeps the
    // result from going negative for a lower index.
    const int next = ((MnMission::indexCurrent + 1) % count + count) % count;
    auto* entry = dynamic_cast<AssetMission*>(table->At(next));
    if (!entry) {
        Engine::Debug::LogError("MnResultUI: ButtonMissionNext: entry " + std::to_string(next) +
                                " is not a mission");
        return;
    }
    // Index and asset must change together: Pay uses the asset, UnlockMissionNext the index. Both
    // stay unchanged when the entry was refused above.
    MnMission::indexCurrent = next;
    // The table keeps its entries; the selection only points at one.
    MnMission::asset = std::shared_ptr<AssetMission>(std::shared_ptr<void>(), entry);
}

// The reward is taken by value because the routine outlives SetSuccess, whose local it was given.
Engine::Routine MnResultUI::AnimWnSuccess(DriveReward reward) {
    SetActive(refNewRecord, false);
    SetActive(refAnimFinish, false);
    SetText(scoreTotal, "0");
    SetText(cashTotal, "0");
    SetActive(refSuccess, true);
    ShowAdvert();
    Messenger::Messenger::Broadcast("LoopCoin", true);
    co_await Engine::WaitForEndOfFrame{};
    float elapsed = 0;
    while (elapsed < kCountUpSeconds) {
        elapsed += MnTime::unscaledDeltaTime;
        const float t = elapsed / kCountUpSeconds;
        SetText(scoreTotal,
                Fixed(double(Engine::Mathf::Lerp(0, static_cast<float>(reward.score), t)), 0));
        SetText(cashTotal,
                Fixed(double(Engine::Mathf::Lerp(0, static_cast<float>(reward.cash), t)), 0));
        co_await Engine::WaitForEndOfFrame{};
    }
    Messenger::Messenger::Broadcast("LoopCoin", false);
    // Paid at success already: the end of the count-up only shows it.
    SetActive(refAnimFinish, true);
    SetActive(refNewRecord, newRecord_);
}

// Figures and prices are read before the first wait, so choosing the next mission during the
// count-up does not change the rows.
Engine::Routine MnResultUI::AnimWnValue() {
    const DriveFigures f = figures_;
    const float priceTime =
        MnMission::asset ? static_cast<float>(MnMission::asset->priceTime) : 0.0f;
    const float price = MnMission::asset ? static_cast<float>(MnMission::asset->price) : 0.0f;
    const float penalty = static_cast<float>(f.penalty);
    for (int row = 0; row < 5; ++row) {
        float elapsed = 0;
        // The row is drawn before the end is tested, so its last frame shows the full value: after
        // 0.98 and then 1.01 seconds t is clamped to 1, and only then does the loop break.
        for (;;) {
            elapsed += MnTime::unscaledDeltaTime;
            const float t = Engine::Mathf::Clamp01(elapsed / kRowSeconds);
            auto part = [t](float value) { return double(Engine::Mathf::Lerp(0, value, t)); };
            switch (row) {
                case 0:
                    SetText(valueSpeedMax, Fixed(part(f.speedMax), 1) + " KM/H");
                    SetText(cashSpeedMax, Fixed(part(f.speedMax * 3.5f), 0));
                    break;
                case 1:
                    SetText(valueDistance, Fixed(part(f.distance), 1) + " KM");
                    SetText(cashDistance, Fixed(part(f.distance * 25.0f), 0));
                    break;
                case 2:
                    SetText(valueTime, Fixed(part(f.time), 1) + " S");
                    SetText(cashTime, Fixed(part(f.time * priceTime), 0));
                    break;
                case 3:
                    SetText(valuePenalty, Fixed(part(penalty), 0));
                    SetText(cashPenalty, "-" + Fixed(part(penalty * 100.0f), 0));
                    break;
                default:
                    SetText(cashMission, Fixed(part(price), 0));
                    break;
            }
            co_await Engine::WaitForEndOfFrame{};
            // Tested after the wait, so the next row starts with a new frame's time step instead
            // of using this one twice.
            if (elapsed >= kRowSeconds) break;
        }
    }
}

// SetFail is left out: it needs a cause and is called from code.
void MnResultUI::Bind(Engine::TypeBuilder<MnResultUI>& type) {
    type.Field("refFail", &MnResultUI::refFail)
        .Field("refSuccess", &MnResultUI::refSuccess)
        .Field("refDemo", &MnResultUI::refDemo)
        .Field("refExtraLife", &MnResultUI::refExtraLife)
        .Field("refExtraTime", &MnResultUI::refExtraTime)
        .Field("valueSpeedMax", &MnResultUI::valueSpeedMax)
        .Field("cashSpeedMax", &MnResultUI::cashSpeedMax)
        .Field("valueDistance", &MnResultUI::valueDistance)
        .Field("cashDistance", &MnResultUI::cashDistance)
        .Field("valueTime", &MnResultUI::valueTime)
        .Field("cashTime", &MnResultUI::cashTime)
        .Field("valuePenalty", &MnResultUI::valuePenalty)
        .Field("cashPenalty", &MnResultUI::cashPenalty)
        .Field("cashMission", &MnResultUI::cashMission)
        .Field("cashTotal", &MnResultUI::cashTotal)
        .Field("scoreTotal", &MnResultUI::scoreTotal)
        .Field("refNewRecord", &MnResultUI::refNewRecord)
        .Field("refAnimFinish", &MnResultUI::refAnimFinish)
        .Method("ButtonMissionNext", &MnResultUI::ButtonMissionNext)
        .Method("ButtonMissionSame", &MnResultUI::ButtonMissionSame)
        .Method("ResumeDrive", &MnResultUI::ResumeDrive)
        .Method("DisableAll", &MnResultUI::DisableAll)
        .Method("SetSuccess", &MnResultUI::SetSuccess);
}

namespace {
const Engine::Registered<MnResultUI> registered("MnResultUI");
}

}  // namespace Quarn::Tarnwick
