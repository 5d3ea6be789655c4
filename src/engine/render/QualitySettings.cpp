/*
 * Keeps the graphics quality levels and the one in force in a single state shared by the whole
 * program, which starts with one level named "Default". Loading reads a content file into a fresh
 * state and puts it in place only after every check has passed; the other methods read or change
 * that state. The multisampling in force is held apart from the current level, so a change of
 * level can leave it as it was. Nothing here locks, so calls must not overlap between threads.
 */
#include "engine/render/QualitySettings.h"

#include <filesystem>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

namespace Quarn::Engine {

namespace {
// names[i] repeats levels[i].name, and neither list is ever empty, so "level" can index them
// without a check.
struct State {
    std::vector<std::string> names{"Default"};
    std::vector<QualityLevel> levels{QualityLevel{.name = "Default"}};
    int level = 0;
    int softwareDefault = 0;
    // A copy of a level's value, which differs from the current level's after a change made
    // without the expensive part.
    int antiAliasing = 0;
    int chosenAtStart = -1;
    int automaticCeiling = -1;
};
State& S() {
    static State s;
    return s;
}

[[noreturn]] void Fail(const std::string& file, const SceneValue& at, const std::string& why) {
    throw SceneError(file, at.line(), "", "", "", why);
}

// n & (n - 1) clears the lowest set bit: 2048 & 2047 is 0, while 3000 & 2999 is not. Zero and
// negative numbers are ruled out first.
bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

QualityLevel ReadLevel(const std::string& file, const SceneValue& n) {
    QualityLevel level;
    if (n.IsString()) {
        level.name = n.AsString();
    } else if (n.IsObject()) {
        for (const SceneMember& m : n.Members()) {
            const SceneValue& v = m.value;
            // Read before the kind of the value is known, so each numeric branch tests the kind
            // before it relies on x.
            const double x = v.AsNumber();
            if (m.name == "name") {
                if (!v.IsString()) Fail(file, v, "\"name\" must be a text");
                level.name = v.AsString();
            } else if (m.name == "shadowMapSize") {
                // The range is tested before the cast, so PowerOfTwo sees only 256..8192; 3000
                // passes the range and is refused there.
                if (!v.IsInteger() ||
                    (x != 0 && (x < 256 || x > 8192 || !PowerOfTwo(static_cast<int>(x)))))
                    Fail(file, v,
                         "\"shadowMapSize\" must be 0 (no shadows) or a power of two from 256 "
                         "to 8192");
                level.shadowMapSize = static_cast<int>(x);
            } else if (m.name == "shadowDistance") {
                // Written as !(x > 0) so that a NaN is refused too.
                if (!v.IsNumber() || !(x > 0) || x > 1e6)
                    Fail(file, v, "\"shadowDistance\" must be metres above 0");
                level.shadowDistance = static_cast<float>(x);
            } else if (m.name == "drawDistance") {
                if (!v.IsNumber() || !(x >= 0) || x > 1e7)
                    Fail(file, v, "\"drawDistance\" must be metres, or 0 for no limit");
                level.drawDistance = static_cast<float>(x);
            } else if (m.name == "antiAliasing") {
                if (!v.IsInteger() || (x != 0 && x != 2 && x != 4 && x != 8))
                    Fail(file, v, "\"antiAliasing\" must be 0, 2, 4 or 8 samples");
                level.antiAliasing = static_cast<int>(x);
            } else {
                Fail(file, v,
                     "unknown quality member \"" + std::string(m.name) +
                         "\" (name, shadowMapSize, shadowDistance, drawDistance, antiAliasing)");
            }
        }
    }
    // Also catches a value that is neither a text nor an object, as it reaches here without a
    // name.
    if (level.name.empty()) Fail(file, n, "a quality level needs a name");
    return level;
}
}  // namespace

void QualitySettings::LoadSettings(std::string_view contentPath) {
    const std::string file(contentPath);
    std::error_code missing;
    // Without the file the state stays as it is; it is not reset to the default.
    if (!std::filesystem::exists(Content::Resolve(contentPath), missing)) return;
    const ParsedScene parsed = ParseSceneFile(contentPath);
    const SceneValue& root = parsed.root;
    const SceneValue* levels = root.IsObject() ? root.Get("levels") : nullptr;
    if (!levels || !levels->IsArray() || levels->Items().empty())
        Fail(file, root, "expected {\"levels\": [level names or levels...], \"default\": index}");
    // Filled aside, so an error thrown halfway leaves the levels in force untouched.
    State s;
    // A new State already holds "Default", which would otherwise take index 0 ahead of the file's
    // levels.
    s.names.clear();
    s.levels.clear();
    for (const SceneValue& n : levels->Items()) {
        s.levels.push_back(ReadLevel(file, n));
        s.names.push_back(s.levels.back().name);
    }
    // Checks against s.names, so it can be used only after the loop above; with three levels it
    // accepts 0 to 2.
    auto index = [&](const char* key, int otherwise) {
        const SceneValue* d = root.Get(key);
        if (!d) return otherwise;
        if (!d->IsInteger() || d->AsNumber() < 0 ||
            d->AsNumber() >= static_cast<double>(s.names.size()))
            Fail(file, *d,
                 "\"" + std::string(key) + "\" must be the index of a level (0.." +
                     std::to_string(s.names.size() - 1) + ")");
        return static_cast<int>(d->AsNumber());
    };
    s.level = index("default", 0);
    s.softwareDefault = index("softwareDefault", s.level);
    s.antiAliasing = s.levels[static_cast<std::size_t>(s.level)].antiAliasing;
    // Replaces everything, so chosenAtStart and automaticCeiling go back to -1 and must be set
    // after loading.
    S() = std::move(s);
}

const std::vector<std::string>& QualitySettings::names() {
    return S().names;
}

// The match is exact, case included; of two levels with the same name the first is found.
int QualitySettings::Find(std::string_view name) {
    const auto& names = S().names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

int QualitySettings::softwareDefault() {
    return S().softwareDefault;
}

int QualitySettings::GetQualityLevel() {
    return S().level;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    if (index < 0 || index >= static_cast<int>(S().names.size())) {
        Debug::LogWarning("QualitySettings: there is no quality level " + std::to_string(index) +
                          " (0.." + std::to_string(S().names.size() - 1) + ")");
        return;
    }
    S().level = index;
    // current() must see the new index, so this follows the assignment. Going from a level with 4
    // samples to one with 0 without this step leaves antiAliasing() at 4.
    if (applyExpensiveChanges) S().antiAliasing = current().antiAliasing;
}

// The reference holds until the next LoadSettings or Reset, which replace the list.
const QualityLevel& QualitySettings::current() {
    return S().levels[static_cast<std::size_t>(S().level)];
}

int QualitySettings::antiAliasing() {
    return S().antiAliasing;
}

void QualitySettings::SetChosenAtStart(int index) {
    S().chosenAtStart = index;
}

int QualitySettings::chosenAtStart() {
    return S().chosenAtStart;
}

// Only stored here: SetQualityLevel does not hold a level to this ceiling.
void QualitySettings::SetAutomaticCeiling(int index) {
    S().automaticCeiling = index;
}

int QualitySettings::automaticCeiling() {
    return S().automaticCeiling;
}

void QualitySettings::Reset() {
    S() = State{};
}

}  // namespace Quarn::Engine
