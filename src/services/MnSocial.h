#pragma once
// Game services: a silent sign-in at start (unless the last one failed or was refused), scores
// and achievement progress reported by platform id table keys, and the services' boards.
// MnGameCenter and the sign-in, leaderboard and achievement buttons complete it.
#include <string>

#include "core/Singleton.h"
#include "engine/containers/Notification.h"
#include "engine/reflect/Reflection.h"
#include "engine/world/Routine.h"

namespace Quarn {

class MnSocial : public Singleton<MnSocial> {
public:
    bool silentLogin = true;
    static inline bool isLogin = false;
    static inline Engine::Notification<> onLogin;
    static inline Engine::Notification<> onReportScore;
    static inline Engine::Notification<> onReportProgress;

    // True when signed in; otherwise starts a sign-in (unless one is under way) and gives false.
    bool Login();
    void ReportScore(const std::string& key, long long value);
    void ReportProgress(const std::string& key, float value);
    void ShowLeaderBoard(const std::string& key);
    void ShowAchievement(const std::string& key);

    bool IsWaiting() const { return isWaiting; }
    void Start() override;
    static void Bind(Engine::TypeBuilder<MnSocial>& type);

private:
    Engine::Routine Authenticate();
    void OnAuthenticate(bool success);
    bool isWaiting = false;
};

// The platform's own boards; nothing on this platform.
class MnGameCenter : public Singleton<MnGameCenter> {
public:
    void ShowLeaderboardUI(const std::string&) {}
    void ShowAchievementsUI(const std::string&) {}
};

class ButtonLogin : public Engine::Component {
public:
    void OnClick();
    static void Bind(Engine::TypeBuilder<ButtonLogin>& type);
};

class ButtonLeaderboard : public Engine::Component {
public:
    std::string key;  // empty: all leaderboards
    void OnClick();
    static void Bind(Engine::TypeBuilder<ButtonLeaderboard>& type);
};

class ButtonAchievement : public Engine::Component {
public:
    std::string key;  // empty: all achievements
    void OnClick();
    static void Bind(Engine::TypeBuilder<ButtonAchievement>& type);
};

}  // namespace Quarn
