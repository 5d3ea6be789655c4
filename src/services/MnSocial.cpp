/*
 * Signs the player in to the game services and forwards scores, progress and board requests to
 * them. Start and the buttons go through Login, which starts Authenticate; the answer goes to
 * OnAuthenticate, which stores it, updates isLogin and raises onLogin on a change. isLogin and
 * isWaiting together keep Login from starting a sign-in that is not needed.
 */
#include "services/MnSocial.h"

#include "engine/platform/PlayerPrefs.h"
#include "services/GameServices.h"
#include "services/MnIdPlatform.h"

namespace Quarn {

namespace {
constexpr const char* kLoginKey = "xLoginSocial";
}

void MnSocial::Start() {
    Engine::Debug::Log("SilentLogin");
    // With nothing stored, the default 1 allows the attempt. A failure stores 0, which stops
    // silent attempts on later starts until a sign-in from a button succeeds and stores 1 again.
    if (silentLogin && Engine::PlayerPrefs::GetInt(kLoginKey, 1) == 1) Login();
}

bool MnSocial::Login() {
    if (isLogin) return true;
    if (isWaiting) return false;
    Engine::Debug::Log("Login");
    // Set before the routine starts, so further clicks start no second sign-in until
    // OnAuthenticate clears it.
    isWaiting = true;
    StartRoutine(Authenticate());
    return false;
}

// The services answer a sign-in in a later frame.
Engine::Routine MnSocial::Authenticate() {
    co_await Engine::NextFrame{};
    OnAuthenticate(GameServices::Authenticate());
}

void MnSocial::OnAuthenticate(bool success) {
    Engine::PlayerPrefs::SetInt(kLoginKey, success ? 1 : 0);
    Engine::Debug::Log(std::string("OnLogin: ") + (success ? "True" : "False"));
    // Cleared before onLogin is raised, so a listener that asks IsWaiting gets false.
    isWaiting = false;
    if (success != isLogin) {
        isLogin = success;
        onLogin.Raise();
    }
}

void MnSocial::ReportScore(const std::string& key, long long value) {
    // A key without a table entry is sent as an empty id. The event follows only when the service
    // call returns true.
    if (GameServices::ReportScore(MnIdPlatform::GetIdPlatform(key).value_or(""), value))
        onReportScore.Raise();
}

void MnSocial::ReportProgress(const std::string& key, float value) {
    if (GameServices::ReportProgress(MnIdPlatform::GetIdPlatform(key).value_or(""), value))
        onReportProgress.Raise();
}

void MnSocial::ShowLeaderBoard(const std::string& key) {
    if (key.empty()) {
        GameServices::ShowLeaderboardUI();
        return;
    }
    MnGameCenter::ins->ShowLeaderboardUI(MnIdPlatform::GetIdPlatform(key).value_or(""));
}

void MnSocial::ShowAchievement(const std::string& key) {
    if (key.empty()) {
        GameServices::ShowAchievementsUI();
        return;
    }
    MnGameCenter::ins->ShowAchievementsUI(MnIdPlatform::GetIdPlatform(key).value_or(""));
}

void MnSocial::Bind(Engine::TypeBuilder<MnSocial>& type) {
    type.Field("silentLogin", &MnSocial::silentLogin)
        .Method("ShowLeaderBoard", &MnSocial::ShowLeaderBoard)
        .Method("ShowAchievement", &MnSocial::ShowAchievement);
}

void ButtonLogin::OnClick() {
    MnSocial::ins->Login();
}

void ButtonLogin::Bind(Engine::TypeBuilder<ButtonLogin>& type) {
    type.Method("OnClick", &ButtonLogin::OnClick);
}

void ButtonLeaderboard::OnClick() {
    // Login gives false even when it starts a sign-in, so that click opens no board; the player
    // has to click again once signed in.
    if (MnSocial::ins->Login()) MnSocial::ins->ShowLeaderBoard(key);
}

void ButtonLeaderboard::Bind(Engine::TypeBuilder<ButtonLeaderboard>& type) {
    type.Field("key", &ButtonLeaderboard::key).Method("OnClick", &ButtonLeaderboard::OnClick);
}

void ButtonAchievement::OnClick() {
    if (MnSocial::ins->Login()) MnSocial::ins->ShowAchievement(key);
}

void ButtonAchievement::Bind(Engine::TypeBuilder<ButtonAchievement>& type) {
    type.Field("key", &ButtonAchievement::key).Method("OnClick", &ButtonAchievement::OnClick);
}

namespace {
const Engine::Registered<MnSocial> social("MnSocial");
const Engine::Registered<MnGameCenter> gameCenter("MnGameCenter");
const Engine::Registered<ButtonLogin> login("ButtonLogin");
const Engine::Registered<ButtonLeaderboard> leaderboard("ButtonLeaderboard");
const Engine::Registered<ButtonAchievement> achievement("ButtonAchievement");
}  // namespace

}  // namespace Quarn
