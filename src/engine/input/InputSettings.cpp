/*
 * Reads the content's axis file into settings, lays the player's stored keys over a copy of them
 * and hands the result to Input::Configure. The content's list is shared state kept apart from the
 * player's keys, so dropping a stored entry is enough to get the content's keys back. Rebinding
 * and resetting both change the preference store first, then rebuild every axis from the list and
 * the store. Axes that Input has but the list lacks must be added to it before such a rebuild,
 * because configuring replaces them all.
 */
#include "engine/input/InputSettings.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Scene.h"

namespace Quarn::Engine {

namespace {

// The settings as the content has them, before the player's own keys.
std::vector<AxisSettings>& ContentAxes() {
    // Built on first use and returned by reference: callers replace, extend and clear this one
    // list in place.
    static std::vector<AxisSettings> axes;
    return axes;
}

// Being noreturn lets callers use an optional or a pointer straight after their check without a
// further branch.
[[noreturn]] void Fail(const std::string& file, const SceneValue& at, const std::string& what) {
    throw SceneError(file, at.line(), "", "", "", what);
}

float ReadNumber(const std::string& file, const SceneValue& v, std::string_view name, float min,
                 float below) {
    const double n = v.AsNumber();
    // The range test is negated as a whole so that NaN, for which both comparisons are false, is
    // refused too. The upper bound is exclusive: "dead" takes 0 but not 1. The 1e38 passed for
    // open-ended settings keeps the narrowing to float below within range.
    if (!v.IsNumber() || !(n >= static_cast<double>(min) && n < static_cast<double>(below)))
        Fail(file, v,
             "\"" + std::string(name) + "\" must be a number from " + std::to_string(min) +
                 (below > 1e30f ? " up" : " to below " + std::to_string(below)));
    return static_cast<float>(n);
}

std::vector<int> ReadKeys(const std::string& file, const SceneValue& v, std::string_view name) {
    if (!v.IsArray()) Fail(file, v, "\"" + std::string(name) + "\" is a list of key names");
    std::vector<int> keys;
    for (const SceneValue& k : v.Items()) {
        // An item that is not a string ends in the same error as an unknown name.
        const std::optional<int> index = k.IsString() ? Input::KeyIndex(k.Text()) : std::nullopt;
        if (!index) Fail(file, k, "no key is named \"" + std::string(k.Text()) + "\"");
        keys.push_back(*index);
    }
    return keys;
}

// Starts from the defaults of AxisSettings, so a member the content leaves out keeps its default.
// The name is looked up before the loop and may stand anywhere in the object.
AxisSettings ReadAxis(const std::string& file, const SceneValue& v) {
    if (!v.IsObject()) Fail(file, v, "an axis is an object with a \"name\"");
    AxisSettings s;
    const SceneValue* name = v.Get("name");
    if (!name || !name->IsString() || name->Text().empty())
        Fail(file, v, "an axis needs a \"name\"");
    s.name = name->AsString();
    for (const SceneMember& member : v.Members()) {
        const std::string_view key = member.name;
        const SceneValue& value = member.value;
        auto flag = [&] {
            if (!value.IsBool()) Fail(file, value, "\"" + std::string(key) + "\" is true or false");
            return value.AsBool();
        };
        // Empty because the name was read above; without this branch the final else would refuse
        // it as an unknown setting.
        if (key == "name") {
        } else if (key == "positive") {
            s.positive = ReadKeys(file, value, key);
        } else if (key == "negative") {
            s.negative = ReadKeys(file, value, key);
        } else if (key == "padAxis" || key == "padAxisNegative") {
            const std::optional<int> index =
                value.IsString() ? Input::PadAxisIndex(value.Text()) : std::nullopt;
            if (!index) Fail(file, value, "no pad axis is named \"" + value.AsString() + "\"");
            (key == "padAxis" ? s.padAxis : s.padAxisNegative) = *index;
        } else if (key == "mouse") {
            // Compared exactly, so "x" is refused, unlike key names, which ignore case.
            const std::string_view m = value.Text();
            s.mouse = m == "X" ? 0 : m == "Y" ? 1 : m == "Wheel" ? 2 : -1;
            if (s.mouse < 0) Fail(file, value, "\"mouse\" is \"X\", \"Y\" or \"Wheel\"");
        } else if (key == "gravity") {
            s.gravity = ReadNumber(file, value, key, 0, 1e38f);
        } else if (key == "sensitivity") {
            s.sensitivity = ReadNumber(file, value, key, 0, 1e38f);
        } else if (key == "dead") {
            s.dead = ReadNumber(file, value, key, 0, 1);
        } else if (key == "snap") {
            s.snap = flag();
        } else if (key == "invert") {
            s.invert = flag();
        } else {
            Fail(file, value, "an axis has no setting \"" + std::string(key) + "\"");
        }
    }
    return s;
}

// Writes names, not table indices, in the form ParseStored reads back. No keys give an empty text,
// which is read back as a side without keys.
std::string KeyList(const std::vector<int>& keys) {
    std::string text;
    for (int k : keys) {
        if (!text.empty()) text += ',';
        text += Input::KeyNames()[static_cast<std::size_t>(k)];
    }
    return text;
}

// "positive=A,B;negative=C" into the two sides; null when it is not that.
std::optional<std::pair<std::vector<int>, std::vector<int>>> ParseStored(std::string_view text) {
    std::pair<std::vector<int>, std::vector<int>> sides;
    bool seen[2] = {false, false};
    while (!text.empty()) {
        // Without a further ';' find gives npos, and the minimum turns that into the rest of the
        // text. For "positive=A;negative=C" the first part ends at 10 and 11 characters go; the
        // second also ends at 10, where only 10 are left, so the removal is capped too.
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view part = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view side = part.substr(0, equals);
        std::string_view list = part.substr(equals + 1);
        const int which = side == "positive" ? 0 : side == "negative" ? 1 : -1;
        // The sign is tested first so that -1 never indexes the array. A side given twice makes
        // the whole text unreadable.
        if (which < 0 || seen[which]) return std::nullopt;
        seen[which] = true;
        std::vector<int>& keys = which == 0 ? sides.first : sides.second;
        while (!list.empty()) {
            const std::size_t comma = std::min(list.find(','), list.size());
            const std::optional<int> key = Input::KeyIndex(list.substr(0, comma));
            if (!key) return std::nullopt;
            keys.push_back(*key);
            list.remove_prefix(std::min(comma + 1, list.size()));
        }
    }
    // Either side may be empty but both must be present: "positive=A" alone is refused,
    // "positive=A;negative=" is not.
    if (!seen[0] || !seen[1]) return std::nullopt;
    return sides;
}

// The content's axes with the player's keys where the store has readable ones.
std::vector<AxisSettings> WithPlayerKeys() {
    // A copy, so that the player's keys never reach the content's list.
    std::vector<AxisSettings> axes = ContentAxes();
    for (AxisSettings& a : axes) {
        const std::string key = InputSettings::PreferenceKey(a.name);
        if (!PlayerPrefs::HasKey(key)) continue;
        const std::string stored = PlayerPrefs::GetString(key);
        if (auto sides = ParseStored(stored)) {
            // A stored entry replaces both sides together; the axis's other settings stay the
            // content's.
            a.positive = std::move(sides->first);
            a.negative = std::move(sides->second);
        } else {
            Debug::LogWarning("InputSettings: the player's keys for \"" + a.name + "\" (\"" +
                              stored + "\") cannot be read; the content's are used");
        }
    }
    return axes;
}

// Axes defined in code since the content was read keep their settings through a rebinding.
void KeepDefinedAxes() {
    std::vector<AxisSettings>& content = ContentAxes();
    // Copies of the names: pushing onto content moves the strings that views would point into.
    std::unordered_set<std::string> named;
    named.reserve(content.size());
    for (const AxisSettings& s : content) named.insert(s.name);
    for (int a = 0; a < Input::AxisCount(); ++a) {
        const std::string_view name = Input::AxisName(a);
        if (!named.contains(std::string(name))) content.push_back(*Input::Settings(name));
    }
}

}  // namespace

// Reading, writing and deleting all build the key here; another prefix would orphan what players
// have stored.
std::string InputSettings::PreferenceKey(std::string_view axis) {
    return "input." + std::string(axis);
}

void InputSettings::Load(std::string_view contentPath) {
    const std::string file(contentPath);
    std::error_code missing;
    std::vector<AxisSettings> axes;
    std::unordered_set<std::string> names;  // a list of names would make loading quadratic
    // With an error code, exists reports a failed check as false instead of throwing, so such a
    // file counts as missing and the list stays empty.
    if (std::filesystem::exists(Content::Resolve(contentPath), missing)) {
        const ParsedScene parsed = ParseSceneFile(contentPath);
        const SceneValue& root = parsed.root;
        if (!root.IsObject()) Fail(file, root, "expected an object with \"axes\"");
        for (const auto& [key, value] : root.Members()) {
            if (key != "axes") Fail(file, value, "unknown setting \"" + std::string(key) + "\"");
            if (!value.IsArray()) Fail(file, value, "\"axes\" is a list of axes");
            for (const SceneValue& item : value.Items()) {
                AxisSettings a = ReadAxis(file, item);
                if (!names.insert(a.name).second)
                    Fail(file, item, "the axis \"" + a.name + "\" is named twice");
                axes.push_back(std::move(a));
            }
        }
    }
    // Reading works on locals up to here, so an error thrown above leaves the former settings in
    // force.
    ContentAxes() = std::move(axes);
    Input::Configure(WithPlayerKeys());
}

bool InputSettings::Rebind(std::string_view axis, AxisSide side,
                           std::span<const std::string_view> keys) {
    const std::string where = "InputSettings.Rebind(\"" + std::string(axis) + "\"): ";
    if (!Input::Settings(axis)) {
        Debug::LogWarning(where + "no axis is named \"" + std::string(axis) + "\"");
        return false;
    }
    // Names are gathered first and applied only once all have passed, so one bad name leaves the
    // binding as it was. An empty list passes and clears the side.
    std::vector<int> chosen;
    for (std::string_view name : keys) {
        const std::optional<int> key = Input::KeyIndex(name);
        if (!key) {
            Debug::LogWarning(where + "no key is named \"" + std::string(name) + "\"");
            return false;
        }
        for (int a = 0; a < Input::AxisCount(); ++a) {
            const AxisSettings& other = *Input::Settings(Input::AxisName(a));
            const bool same = other.name == axis;
            auto has = [&](const std::vector<int>& list) {
                return std::find(list.begin(), list.end(), *key) != list.end();
            };
            // The side being replaced is exempt, so its present keys may be given again. With D
            // positive and A negative on an axis, rebinding its positive side to D passes, while A
            // is refused.
            const bool taken = (has(other.positive) && !(same && side == AxisSide::Positive)) ||
                               (has(other.negative) && !(same && side == AxisSide::Negative));
            if (taken) {
                Debug::LogWarning(where + "\"" + std::string(name) + "\" is bound to \"" +
                                  other.name + "\" already");
                return false;
            }
        }
        chosen.push_back(*key);
    }
    KeepDefinedAxes();
    AxisSettings now = *Input::Settings(axis);
    (side == AxisSide::Positive ? now.positive : now.negative) = std::move(chosen);
    // Both sides are written, since ParseStored needs both. The untouched side is thereby fixed
    // for this player as well, and later changes to its keys in the content no longer show.
    PlayerPrefs::SetString(PreferenceKey(axis), "positive=" + KeyList(now.positive) +
                                                    ";negative=" + KeyList(now.negative));
    Input::Configure(WithPlayerKeys());
    return true;
}

void InputSettings::ResetBindings(std::string_view axis) {
    // Deleted before the rebuild, which would otherwise read the stored keys again.
    PlayerPrefs::DeleteKey(PreferenceKey(axis));
    KeepDefinedAxes();
    Input::Configure(WithPlayerKeys());
}

void InputSettings::Reset() {
    // Clears only the content's list; the axes in Input and the player's stored keys stay as they
    // are.
    ContentAxes().clear();
}

}  // namespace Quarn::Engine
