/*
 * Drives sign-in and score reporting through components in a small world and judges the outcome by
 * log lines, event counters and what `GameServices` holds. A login only starts the work: its
 * answer comes in a later frame, so the tests step `world` between a call and its result. Login
 * state and handlers are static and outlive a test, so the fixture resets them first and removes
 * its handlers at the end.
 */
#include <gtest/gtest.h>

#include "services/GameServices.h"
#include "services/MnSocial.h"
#include "support/ServicesFixture.h"

namespace Quarn::Testing {
namespace {
using Engine::LogType;

class SocialTest : public ServicesTest {
protected:
    // The id table maps the names used by the tests to store ids, so a score for "Leaderboard" is
    // kept under "board.score".
    SocialTest() {
        GameServices::Reset();
        MnSocial::isLogin = false;
        WriteIds({{"Leaderboard", "board.score"}, {"Ach", "ach.first"}});
        MnSocial::onLogin.Add(this, [this] { ++logins; });
        MnSocial::onReportScore.Add(this, [this] { ++scores; });
    }
    // The handlers capture `this`; left registered, they would write to the counters of a
    // destroyed fixture.
    ~SocialTest() override {
        MnSocial::onLogin.Remove(this);
        MnSocial::onReportScore.Remove(this);
    }
    // Runs no frame, so a test can call `Login` before the silent sign-in does.
    MnSocial& Create() {
        Engine::GameObject& g = Engine::GameObject::Create("Social");
        g.AddComponent<MnGameCenter>();
        return g.AddComponent<MnSocial>();
    }
    MnSocial& Start() {
        MnSocial& social = Create();
        world.Frame();  // the silent sign-in starts before the first frame
        return social;
    }
    int logins = 0;
    int scores = 0;
};

TEST_F(SocialTest, ARefusedSilentSignInIsRememberedAndNotTriedAgain) {
    GameServices::SetSignInAccepted(false);
    MnSocial& social = Start();
    EXPECT_TRUE(log.Has(LogType::Log, "SilentLogin"));
    EXPECT_TRUE(log.Has(LogType::Log, "Login"));
    world.Frame();
    EXPECT_TRUE(log.Has(LogType::Log, "OnLogin: False"));
    // The default is the opposite of the expected value, so a key that was never written fails the
    // check.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("xLoginSocial", 1), 0);
    EXPECT_FALSE(MnSocial::isLogin);
    EXPECT_EQ(logins, 0);  // the flag did not change
    EXPECT_FALSE(social.IsWaiting());

    // The saved preference outlasts the world, which makes this a second launch. The log is
    // cleared because the first pass left a "Login" line that would fail the last check.
    world.Reset();
    log.Clear();
    Start();
    world.Run(3);
    EXPECT_TRUE(log.Has(LogType::Log, "SilentLogin"));
    EXPECT_FALSE(log.Has(LogType::Log, "Login"));
}

TEST_F(SocialTest, ASecondLoginBeforeTheAnswerStartsNothing) {
    MnSocial& social = Create();
    EXPECT_FALSE(social.Login());
    EXPECT_FALSE(social.Login());
    world.Frame();  // the silent sign-in finds one under way
    std::vector<std::string> lines;
    for (const auto& l : log.lines()) lines.push_back(l.text);
    // Comparing the whole log shows that three attempts led to one "Login" and one answer.
    EXPECT_EQ(lines, (std::vector<std::string>{"Login", "SilentLogin", "OnLogin: True"}));
    EXPECT_TRUE(MnSocial::isLogin);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(social.Login());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("xLoginSocial", 0), 1);
}

TEST_F(SocialTest, TheBoardButtonSignsInFirstAndShowsTheBoardOnTheNextTap) {
    // A stored 0 keeps the silent sign-in from logging in, so the first tap has to do it.
    Engine::PlayerPrefs::SetInt("xLoginSocial", 0);
    Start();
    auto& button = Engine::GameObject::Create("Board").AddComponent<ButtonLeaderboard>();
    button.OnClick();
    world.Frame();
    EXPECT_TRUE(MnSocial::isLogin);
    EXPECT_FALSE(log.Contains(LogType::Log, "GameServices: leaderboards"));
    button.OnClick();
    EXPECT_TRUE(log.Has(LogType::Log, "GameServices: leaderboards"));
}

TEST_F(SocialTest, ScoresAndProgressAreKeptInTheDataFolderWhenSignedIn) {
    Engine::PlayerPrefs::SetInt("xLoginSocial", 0);
    MnSocial& social = Start();
    social.ReportScore("Leaderboard", 100);  // not signed in
    EXPECT_EQ(scores, 0);
    EXPECT_TRUE(GameServices::Leaderboards().empty());
    social.Login();
    world.Frame();
    social.ReportScore("Leaderboard", 300);
    // The lower score still raises the event, giving two with the 300 before it, but the store
    // keeps the higher value.
    social.ReportScore("Leaderboard", 200);
    social.ReportScore("Missing", 5);  // no id: refused
    social.ReportProgress("Ach", 40);
    EXPECT_EQ(scores, 2);
    EXPECT_EQ(GameServices::Leaderboards(),
              (std::map<std::string, long long>{{"board.score", 300}}));
    EXPECT_EQ(GameServices::Achievements(), (std::map<std::string, float>{{"ach.first", 40.0f}}));
    EXPECT_TRUE(std::filesystem::exists(data / "gameservices.json"));
    social.ShowLeaderBoard("");
    EXPECT_TRUE(log.Has(LogType::Log, "GameServices: leaderboards board.score=300"));
}

TEST_F(SocialTest, ABrokenStoreIsReportedAndStartedAnew) {
    // Written before `Authenticate` and `ReportScore`, so the store meets the bad text; the new
    // score must then be its sole entry.
    std::ofstream(data / "gameservices.json") << "{not json";
    GameServices::SetSignInAccepted(true);
    ASSERT_TRUE(GameServices::Authenticate());
    EXPECT_TRUE(GameServices::ReportScore("b", 1));
    EXPECT_TRUE(log.Contains(LogType::Warning, "is not a game services file"));
    EXPECT_EQ(GameServices::Leaderboards(), (std::map<std::string, long long>{{"b", 1}}));
}

}  // namespace
}  // namespace Quarn::Testing
