#pragma once
// The game services' stand-in (sign-in, leaderboards, achievements), local to this machine: the
// best score of each leaderboard and the progress of each achievement are kept in
// "gameservices.json" in the persistent data folder, replaced atomically on every change.
// Whether a sign-in succeeds is a setting (`signInAccepted`, default true; the environment
// variable TARNWICK_GAME_SERVICES_SIGN_IN=refuse turns it off).
#include <map>
#include <string>

namespace Quarn {

class GameServices {
public:
    static bool SignInAccepted();
    static void SetSignInAccepted(bool value);

    // Gives whether the local player is signed in afterwards.
    static bool Authenticate();
    static bool Authenticated();
    // Refused (false) when not signed in or with an empty id. A leaderboard keeps the best score.
    static bool ReportScore(const std::string& leaderboardId, long long value);
    // Progress in percent, 0 to 100; an achievement keeps its highest progress.
    static bool ReportProgress(const std::string& achievementId, float value);
    // Logs the boards or achievements with what they hold.
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();

    static std::map<std::string, long long> Leaderboards();
    static std::map<std::string, float> Achievements();
    // Signs out and forgets the setting (the stored file stays).
    static void Reset();
};

}  // namespace Quarn
