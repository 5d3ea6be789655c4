/*
 * Keeps the sign-in state in memory and the scores and progress in a JSON file. Authenticate()
 * must succeed before either report method changes anything. A report loads the whole file, raises
 * one entry if the new value is higher, and writes the whole file back; nothing is cached between
 * calls. The listing methods read the same file and work without a sign-in.
 */
#include "services/GameServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace Quarn {

namespace {
namespace FS = Engine::FileSystem;
using nlohmann::json;

struct State {
    // Empty until the setting is first asked for or set, which keeps "not decided yet" apart from
    // "refused".
    std::optional<bool> accepted;
    bool signedIn = false;
};
State& S() {
    static State s;
    return s;
}

std::filesystem::path File() {
    return Engine::Storage::DataDir() / "gameservices.json";
}

// The stored boards and achievements; a missing or broken file reads as empty (and a broken
// one is reported, then replaced by the next change).
json Load() {
    json empty = {{"leaderboards", json::object()}, {"achievements", json::object()}};
    FS::FileError error;
    const auto text = FS::ReadText(File(), 1u << 20, &error);
    if (!text) {
        // A missing file is normal before the first report, so only other read errors are logged.
        if (error.code != std::errc::no_such_file_or_directory)
            Engine::Debug::LogWarning("GameServices: cannot read " + File().string() + ": " +
                                      error.cause);
        return empty;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which is tested below.
    json j = json::parse(*text, nullptr, false);
    // The object test must come before value(), which throws on anything but an object. A missing
    // section falls back to null and so counts as broken too. Callers can therefore rely on both
    // sections being objects.
    if (j.is_discarded() || !j.is_object() || !j.value("leaderboards", json()).is_object() ||
        !j.value("achievements", json()).is_object()) {
        Engine::Debug::LogWarning("GameServices: " + File().string() +
                                  " is not a game services file; it is started anew");
        return empty;
    }
    return j;
}

bool Store(const json& j) {
    FS::FileError error;
    if (!FS::CreateDirectories(File().parent_path(), &error) ||
        !FS::WriteFileAtomic(File(), j.dump(2) + "\n", &error)) {
        Engine::Debug::LogWarning("GameServices: cannot write " + File().string() + ": " +
                                  error.cause);
        return false;
    }
    return true;
}
}  // namespace

bool GameServices::SignInAccepted() {
    // The environment is read once and the answer kept; a later change of the variable has no
    // effect until Reset().
    if (!S().accepted) {
        const char* v = std::getenv("TARNWICK_GAME_SERVICES_SIGN_IN");
        S().accepted = !(v && std::string(v) == "refuse");
    }
    return *S().accepted;
}

// This does not touch the current sign-in: a signed-in player stays so until the next
// Authenticate() or Reset().
void GameServices::SetSignInAccepted(bool value) {
    S().accepted = value;
}

bool GameServices::Authenticate() {
    S().signedIn = SignInAccepted();
    return S().signedIn;
}

bool GameServices::Authenticated() {
    return S().signedIn;
}

bool GameServices::ReportScore(const std::string& leaderboardId, long long value) {
    if (!S().signedIn || leaderboardId.empty()) return false;
    json j = Load();
    json& board = j["leaderboards"][leaderboardId];
    // A new id starts as null, which is not an integer, so its first score is stored even if
    // negative. After that 120 stays when 90 is reported and becomes 150 when 150 is. The file is
    // written in either case, and the result tells whether that worked, not whether the score was
    // a new best.
    if (!board.is_number_integer() || board.get<long long>() < value) board = value;
    return Store(j);
}

bool GameServices::ReportProgress(const std::string& achievementId, float value) {
    // NaN has to be refused here, since it would pass through the clamp below unchanged.
    if (!S().signedIn || achievementId.empty() || !std::isfinite(value)) return false;
    json j = Load();
    json& progress = j["achievements"][achievementId];
    // With 40 stored, a report of 25 keeps 40 and a report of 130 stores 100.
    const double v = std::clamp(static_cast<double>(value), 0.0, 100.0);
    if (!progress.is_number() || progress.get<double>() < v) progress = v;
    return Store(j);
}

std::map<std::string, long long> GameServices::Leaderboards() {
    std::map<std::string, long long> out;
    // The const lookup by key below needs the key to exist; Load() gives both sections in every
    // case.
    const json j = Load();
    for (const auto& [id, v] : j["leaderboards"].items()) {
        if (v.is_number_integer()) out[id] = v.get<long long>();
    }
    return out;
}

std::map<std::string, float> GameServices::Achievements() {
    std::map<std::string, float> out;
    const json j = Load();
    for (const auto& [id, v] : j["achievements"].items()) {
        if (v.is_number()) out[id] = v.get<float>();
    }
    return out;
}

void GameServices::ShowLeaderboardUI() {
    std::string text = "GameServices: leaderboards";
    for (const auto& [id, score] : Leaderboards()) text += " " + id + "=" + std::to_string(score);
    Engine::Debug::Log(text);
}

void GameServices::ShowAchievementsUI() {
    std::string text = "GameServices: achievements";
    for (const auto& [id, p] : Achievements()) text += " " + id + "=" + std::to_string(p);
    Engine::Debug::Log(text);
}

void GameServices::Reset() {
    // The setting becomes undecided again, so the next question reads the environment anew.
    S() = State{};
}

}  // namespace Quarn
