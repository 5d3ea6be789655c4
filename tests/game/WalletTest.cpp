// The wallet: cash and gold changed now or a number of real seconds later, a spending that
// would leave a negative balance refused with the window that leads to the store, sums taken in
// 64 bits, the video's cash paid once per watched video, and a body given to the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/MnTime.h"
#include "engine/ui/Text.h"
#include "engine/world/Time.h"
#include "game/AddCash.h"
#include "game/MnPlayer.h"
#include "game/UnlockBody.h"
#include "localization/Translations.h"
#include "messenger/Messenger.h"
#include "publisher/Activity.h"
#include "save/MnSave.h"
#include "services/MnPopup.h"
#include "support/CatalogueFixture.h"

namespace Quarn {
namespace {

using Engine::LogType;
// Most tests write a small catalogue, load a scene whose player record they choose, and call the
// wallet through its static instance. A call's outcome is then followed everywhere it shows: the
// returned bool, the live record, the stored record, the popup window, the log, and the counters
// fed by Messenger events. Delayed changes and videos are driven by running frames. Content and
// translations have to be written before Start, because the scene's managers read them. The
// messenger, translations and reward setting belong to the process, so the destructor restores
// them.
constexpr int kMost = std::numeric_limits<std::int32_t>::max();
constexpr int kLeast = std::numeric_limits<std::int32_t>::min();

class WalletTest : public Testing::CatalogueTest {
protected:
    WalletTest() {
        WriteBody(0);
        WriteBody(1);
        WriteParts({{"Body", {"Body0", "Body1"}}});
        Messenger::Messenger::AddListener<>("ShotCoin", this, [this] { ++coins; });
        // An open request adds 1 and a close would add 100, so a `store` of exactly 1 or 2 also
        // shows that no close was sent.
        Messenger::Messenger::AddListener<bool>("refPopStore", this,
                                                [this](bool open) { store += open ? 1 : 100; });
    }
    ~WalletTest() override {
        // The listeners above capture `this`, so they must be gone before the fixture is.
        Messenger::Messenger::Cleanup();
        Localization::Translations::Reset();
        Publisher::Activity::Current().SetRewards(true);
    }

    // The managers, the popup window and the video button; `player` holds the player record's
    // first-run values.
    void Start(const std::string& player, const std::string& button = "{\"type\": \"AddCash\"}") {
        // The window starts inactive, so finding it active later means that something opened it.
        // Its parts are named by path, such as "Window/Accept", and must match the children listed
        // at the end.
        LoadText(R"({"objects": [
          {"name": "Managers", "components": [
            {"type": "MnAsset", "dbPart": "catalogue/Parts.json"},
            {"type": "MnSave", "player": )" +
                 player + R"(},
            {"type": "MnPlayer"},
            {"type": "MnPopup", "refWindow": "Window", "refWindowAccept": "Window/Accept",
             "textHeaderWindow": "Window/Header", "textInfoWindow": "Window/Info"},
            {"type": "UnlockBody"}]},
          {"name": "buttonVideo", "components": [)" +
                 button + R"(]},
          {"name": "Window", "active": false, "children": [
            {"name": "Header", "components": [{"type": "Text", "text": "-"}]},
            {"name": "Info", "components": [{"type": "Text", "text": "-"}]},
            {"name": "Accept", "active": false}]}]})");
        window = MnPopup::ins->refWindow.Get();
        world.Frame();
    }
    static MnPlayer& Wallet() { return *MnPlayer::ins.Get(); }
    static Save::SvPlayer& Player() { return MnSave::ins->player; }
    bool Shown() const { return window->activeSelf(); }
    bool AcceptShown() const {
        return window->transform().Find("Accept")->gameObject().activeSelf();
    }
    std::string Text(const char* name) const {
        return window->transform().Find(name)->gameObject().GetComponent<Engine::Text>()->text();
    }
    int Saves() const {
        return static_cast<int>(
            std::count_if(log.lines().begin(), log.lines().end(),
                          [](const auto& l) { return l.text == "Save: SvPlayer"; }));
    }
    // The player record as it is stored.
    static int StoredCash() {
        // The -1 set before loading keeps a Load that fills nothing in from passing for a stored
        // balance of 0.
        Save::SvPlayer stored;
        stored.cash = -1;
        stored.Load();
        return stored.cash;
    }

    Engine::GameObject* window = nullptr;
    int coins = 0;
    int store = 0;
};

TEST(WalletSumTest, SumsAreTakenIn64BitsAndCappedAtTheLargest32BitBalance) {
    struct Case {
        std::int32_t present, value;
        std::int64_t sum;
    };
    // The cap is on the upper side only: kMost - 10 + 500 would be 2147484137 and becomes
    // 2147483647. Negative sums come back as they are, down to kLeast, because a sum below zero is
    // how a spending beyond the balance shows.
    for (const Case& c :
         {Case{100, -100, 0}, Case{100, -101, -1}, Case{100, 250, 350},
          Case{kMost - 10, 500, kMost}, Case{kMost, kMost, kMost},
          Case{0, kLeast, std::int64_t{kLeast}}, Case{kMost, kLeast, -1}, Case{-5, 3, -2}}) {
        EXPECT_EQ(MnPlayer::Sum(c.present, c.value), c.sum) << c.present << " + " << c.value;
    }
}

TEST_F(WalletTest, ASpendingDownToZeroIsPaidAndOneBeyondIsRefusedWithTheStoreWindow) {
    Start(R"({"cash": 100, "gold": 5})");
    // 100 - 100 = 0 is still allowed; only a sum below zero is refused. The stored copy is read
    // straight afterwards, so the save has to happen within the call.
    EXPECT_TRUE(Wallet().AddCashNow(-100, false));
    EXPECT_EQ(Player().Cash(), 0);
    EXPECT_EQ(StoredCash(), 0);
    EXPECT_EQ(coins, 1);
    EXPECT_TRUE(log.Has(LogType::Log, "AddCashNow: -100"));
    EXPECT_TRUE(log.Has(LogType::Log, "Total Cash: 0"));
    EXPECT_FALSE(Shown());

    // A refusal changes no balance and sends no "ShotCoin". The false flag silences only the
    // reward window: the warning opens all the same.
    EXPECT_FALSE(Wallet().AddCashNow(-1, false));
    EXPECT_EQ(Player().Cash(), 0);
    EXPECT_EQ(coins, 1);
    EXPECT_TRUE(log.Has(LogType::Log, "YouDontHaveEnoughCash"));
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(AcceptShown());
    EXPECT_EQ(Text("Header"), "Warning");  // a term without a translation reads as itself
    EXPECT_EQ(Text("Info"), "YouDontHaveEnoughCash\nYouCanAddMoneyFromStore");
    MnPopup::ins->OnAcceptWindow();
    EXPECT_EQ(store, 1);

    window->SetActive(false);
    // 5 - 6 = -1 is refused like the cash was, with gold's own terms in the window.
    EXPECT_FALSE(Wallet().AddGoldNow(-6, true));
    EXPECT_EQ(Player().Gold(), 5);
    EXPECT_TRUE(log.Has(LogType::Log, "YouDontHaveEnoughGold"));
    EXPECT_EQ(Text("Info"), "YouDontHaveEnoughGold\nYouCanAddGoldFromStore");
    MnPopup::ins->OnAcceptWindow();
    EXPECT_EQ(store, 2);
    // A delay of 0 takes effect within the call: the balance is read without running a frame.
    EXPECT_TRUE(Wallet().AddGold(-5, false, 0));
    EXPECT_EQ(Player().Gold(), 0);
    EXPECT_TRUE(log.Has(LogType::Log, "Total Gold: 0"));
}

TEST_F(WalletTest, ARewardShowsItsTermWithTheAmountUnderAnEmptyHeader) {
    // In a PO file the entry with the empty msgid holds the metadata, here the charset, so it has
    // to come before the terms.
    const std::string header =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    WriteContent("i18n/languages.json", R"({"languages": [{"name": "ENGLISH", "file": "en.po"}]})");
    WriteContent("i18n/en.po",
                 header +
                     "msgid \"YouRewarded0Cash\"\nmsgstr \"{[0]} for you, {[0]}!\"\n\n"
                     "msgid \"YouRewarded0Gold\"\nmsgstr \"{[0]} gold\"\n");
    Localization::Translations::Load();
    Start(R"({"cash": 100, "gold": 5})");
    EXPECT_TRUE(Wallet().AddCashNow(250, true));
    EXPECT_EQ(Player().Cash(), 350);
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(AcceptShown());
    EXPECT_EQ(Text("Header"), "");
    // Each {[0]} in the term is filled in, not just the first. Cash is written with a dollar sign
    // and gold as a bare number.
    EXPECT_EQ(Text("Info"), "$250 for you, $250!");
    EXPECT_TRUE(Wallet().AddGoldNow(12, true));
    EXPECT_EQ(Text("Info"), "12 gold");
}

// In 32 bits the sum would wrap negative and the reward be refused as a spending.
TEST_F(WalletTest, ARewardNearTheTopIsPaidUpToTheLargestBalanceNotRefused) {
    Start(R"({"cash": 2147483000, "gold": 2147483647})");
    // 2147483000 + 500 still fits. The second 500 would make 2147484000, so just 147 of it is
    // added and the call still succeeds.
    EXPECT_TRUE(Wallet().AddCashNow(500, false));
    EXPECT_EQ(Player().Cash(), 2147483500);
    EXPECT_TRUE(Wallet().AddCashNow(500, false));
    EXPECT_EQ(Player().Cash(), kMost);
    EXPECT_TRUE(Wallet().AddGoldNow(kMost, false));
    EXPECT_EQ(Player().Gold(), kMost);
    // kMost + kLeast = -1, one short of enough, so it is refused. Negating kLeast to compare it as
    // a price would overflow in 32 bits.
    EXPECT_FALSE(Wallet().AddCashNow(kLeast, false));
    EXPECT_EQ(Player().Cash(), kMost);
    EXPECT_FALSE(log.Contains(LogType::Log, "YouDontHaveEnoughGold"));
}

TEST_F(WalletTest, AddingNothingSucceedsAndSignalsButSavesNothing) {
    Start(R"({"cash": 100})");
    // Loading the scene may save as well, so the count is compared with this starting figure and
    // not with zero.
    const int saves = Saves();
    EXPECT_TRUE(Wallet().AddCashNow(0, false));
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(Saves(), saves);
}

TEST_F(WalletTest, ADelayedChangeWaitsRealSecondsEvenWhilePausedAndSeveralRunAtOnce) {
    Start(R"({"cash": 100})");
    MnTime::SetPause(true);
    Engine::Time::SetTimeScale(0);  // the game clock stands still as well
    EXPECT_TRUE(Wallet().AddCash(50, false, 2));
    // True here means only that the change was accepted for later. 100 - 1000 is refused when its
    // second is up.
    EXPECT_TRUE(Wallet().AddCash(-1000, false, 1));  // refused later; the caller is not told
    EXPECT_TRUE(Wallet().AddGold(3, false, 1));
    EXPECT_EQ(Player().Cash(), 100);
    // 57 frames are 0.95 s, so nothing is due yet. The next five make 62 frames, about 1.03 s, and
    // bring the gold and the refusal; 60 more pass two seconds and bring the 50 cash.
    world.Run(57);  // 1/60 s a frame: short of a second
    EXPECT_EQ(Player().Gold(), 5);
    world.Run(5);
    EXPECT_EQ(Player().Gold(), 8);
    EXPECT_TRUE(Shown());  // the refusal
    EXPECT_EQ(Player().Cash(), 100);
    world.Run(60);
    EXPECT_EQ(Player().Cash(), 150);
    // Pause and time scale are not local to this test, so they are put back for whatever runs
    // next.
    MnTime::SetPause(false);
    Engine::Time::SetTimeScale(1);
}

TEST_F(WalletTest, AWatchedVideoPaysOnceAndAGiftNobodyAskedForPaysNothing) {
    Start(R"({"cash": 100})", R"({"type": "AddCash", "isPopup": false})");
    auto& button = *world.FindByName("buttonVideo")->GetComponent<AddCash>();
    // Watching pays 500, taking 100 to 600. With isPopup false no window opens for it.
    button.Add(0);
    EXPECT_TRUE(log.Has(LogType::Log, "激励调用成功"));
    world.Run(120);  // the video plays for a second
    EXPECT_EQ(Player().Cash(), 600);
    EXPECT_FALSE(Shown());

    // The message arrives with no request pending, as the one video asked for has already been
    // paid, so it earns a warning and no cash.
    world.FindByName("buttonVideo")->SendMessage("GiftCash");  // no video asked for
    EXPECT_EQ(Player().Cash(), 600);
    EXPECT_TRUE(log.Contains(LogType::Warning, "GiftCash without a video asked for"));

    // Two requests made before either video ends are both remembered: 600 + 2 * 500 = 1600.
    button.Add(0);
    button.Add(0);
    world.Run(120);
    EXPECT_EQ(Player().Cash(), 1600);
}

TEST_F(WalletTest, AVideoNotWatchedPaysNothing) {
    Publisher::Activity::Current().SetRewards(false);  // --no-rewards
    Start(R"({"cash": 100})");
    world.FindByName("buttonVideo")->GetComponent<AddCash>()->Add(0);
    world.Run(120);
    EXPECT_EQ(Player().Cash(), 100);
    EXPECT_EQ(coins, 0);
}

TEST_F(WalletTest, UnlockBodyOwnsAndSavesTheBodysRecordAndNamesAMissingOne) {
    Start("{}");
    auto& unlock = *world.FindByName("Managers")->GetComponent<UnlockBody>();
    unlock.Unlock(1);
    EXPECT_TRUE(MnSave::ins->asset.body[1]->owned);
    EXPECT_FALSE(MnSave::ins->asset.body[0]->owned);
    // A fresh record read back by its id shows that ownership reached the store and not just the
    // record in memory.
    Save::SvAssetBody stored;
    stored.id = 1;
    stored.Load();
    EXPECT_TRUE(stored.owned);

    // Records 0 and 1 exist, so 2 is one past the end and -1 lies before the start. Both must be
    // reported by id instead of being used as an index.
    unlock.Unlock(2);
    unlock.Unlock(-1);
    EXPECT_TRUE(log.Has(LogType::Error, "UnlockBody: no body record of id 2"));
    EXPECT_TRUE(log.Has(LogType::Error, "UnlockBody: no body record of id -1"));
}

}  // namespace
}  // namespace Quarn
