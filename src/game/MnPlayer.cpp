/*
 * Changes the cash and gold balances held in the save manager's player record. The public methods
 * differ only in currency and timing: an immediate call goes straight to Change, a delayed one
 * gets there through a routine. Change is written once for both currencies and takes a Currency
 * entry that supplies the texts and the record's accessors. The new balance comes from Sum, whose
 * negative result means refusal, so a refused change leaves the record untouched.
 */
#include "game/MnPlayer.h"

#include <limits>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "messenger/Messenger.h"
#include "save/MnSave.h"
#include "services/MnLocalize.h"
#include "services/MnPopup.h"

namespace Quarn {

using Engine::Debug::Log;
using Engine::Debug::LogError;

namespace {

const Engine::Registered<MnPlayer> registered("MnPlayer");

// The one accept action of every refusal: the store window listens for it.
void OpenStore() {
    Messenger::Messenger::Broadcast("refPopStore", true);
}

// The search resumes after the inserted text, so a replacement that itself contains the token is
// not expanded again.
std::string ReplaceAll(std::string text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The texts and record accessors of one currency.
struct Currency {
    const char* name;          // for error lines
    const char* refused;       // the log line and first term of the refusal
    const char* storeHint;     // the refusal's second term
    const char* logAdd;        // "AddCashNow: "
    const char* logTotal;      // "Total Cash: "
    const char* rewardTerm;    // the reward window's term
    const char* rewardPrefix;  // before the amount in the reward text
    // Pointers to the record's getter and setter let Change work on either balance without a
    // branch per currency.
    int (Save::SvPlayer::*get)() const;
    void (Save::SvPlayer::*set)(int);
};

constexpr Currency kCash{"cash",
                         "YouDontHaveEnoughCash",
                         "YouCanAddMoneyFromStore",
                         "AddCashNow: ",
                         "Total Cash: ",
                         "YouRewarded0Cash",
                         "$",
                         &Save::SvPlayer::Cash,
                         &Save::SvPlayer::SetCash};
constexpr Currency kGold{"gold",
                         "YouDontHaveEnoughGold",
                         "YouCanAddGoldFromStore",
                         "AddGoldNow: ",
                         "Total Gold: ",
                         "YouRewarded0Gold",
                         "",
                         &Save::SvPlayer::Gold,
                         &Save::SvPlayer::SetGold};

// Either text may be unset and is then skipped. Without a popup the info text goes to the error
// log, and the caller's result is unaffected.
void ShowWindow(const std::string& header, const std::string& info) {
    if (!MnPopup::ins) {
        LogError("MnPlayer: no popup window (MnPopup) to show \"" + info + "\" in");
        return;
    }
    MnPopup::ins->ShowWindow();
    if (MnPopup::ins->textHeaderWindow) MnPopup::ins->textHeaderWindow->SetText(header);
    if (MnPopup::ins->textInfoWindow) MnPopup::ins->textInfoWindow->SetText(info);
}

bool Change(const Currency& currency, int value, bool popUp) {
    if (!MnSave::ins) {
        LogError(std::string("MnPlayer: no save manager (MnSave) to change the ") + currency.name +
                 " in");
        return false;
    }
    Save::SvPlayer& player = MnSave::ins->player;
    const std::int64_t sum = MnPlayer::Sum((player.*currency.get)(), value);
    // Spending down to exactly 0 is allowed: 300 with -300 passes, 300 with -301 gives -1 and is
    // refused.
    if (sum < 0) {
        Log(currency.refused);
        MnPopup::onAcceptWindow = OpenStore;
        ShowWindow(MnLocalize::Get("Warning"),
                   MnLocalize::Get(currency.refused) + "\n" + MnLocalize::Get(currency.storeHint));
        return false;
    }
    // From here sum lies between 0 and the largest 32-bit value, so the narrowing cast below loses
    // nothing.
    Log(currency.logAdd + std::to_string(value));
    (player.*currency.set)(static_cast<int>(sum));
    Messenger::Messenger::Broadcast("ShotCoin");
    // Read back through the getter, so the log shows what the record now holds.
    Log(currency.logTotal + std::to_string((player.*currency.get)()));
    if (popUp) {
        ShowWindow("", ReplaceAll(MnLocalize::Get(currency.rewardTerm), "{[0]}",
                                  currency.rewardPrefix + std::to_string(value)));
    }
    return true;
}

}  // namespace

// Only the top is capped: 2147483000 plus 1000 gives 2147483647, while a negative sum is returned
// as it is for the caller to refuse.
std::int64_t MnPlayer::Sum(std::int32_t present, std::int32_t value) {
    // In 32 bits a reward near the top would wrap negative and be refused as a spending.
    const std::int64_t sum = std::int64_t{present} + value;
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    return sum > kMost ? kMost : sum;
}

// For a delayed change, true means only that the wait has started; a later refusal shows in the
// window and the log, not in a result.
bool MnPlayer::AddCash(int value, bool popUp, float delay) {
    if (delay == 0) return AddCashNow(value, popUp);
    StartRoutine(AddCashLate(value, popUp, delay));
    return true;
}

bool MnPlayer::AddGold(int value, bool popUp, float delay) {
    if (delay == 0) return AddGoldNow(value, popUp);
    StartRoutine(AddGoldLate(value, popUp, delay));
    return true;
}

bool MnPlayer::AddCashNow(int value, bool popUp) {
    return Change(kCash, value, popUp);
}

bool MnPlayer::AddGoldNow(int value, bool popUp) {
    return Change(kGold, value, popUp);
}

// The balance is checked after the wait, against what the record holds then, and the result is
// dropped.
Engine::Routine MnPlayer::AddCashLate(int value, bool isPopUp, float delay) {
    co_await Engine::WaitForSecondsRealtime(delay);
    AddCashNow(value, isPopUp);
    co_await Engine::NextFrame{};
}

Engine::Routine MnPlayer::AddGoldLate(int value, bool isPopUp, float delay) {
    co_await Engine::WaitForSecondsRealtime(delay);
    AddGoldNow(value, isPopUp);
    co_await Engine::NextFrame{};
}

void MnPlayer::Bind(Engine::TypeBuilder<MnPlayer>& /*type*/) {}

}  // namespace Quarn
