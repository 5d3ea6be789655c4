#include "engine/render/QualitySettings.h"

#include <filesystem>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

namespace Quarn::Engine {

namespace {
struct State {
    std::vector<std::string> names{"Default"};
    int level = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void QualitySettings::LoadSettings(std::string_view contentPath) {
    const std::string file(contentPath);
    std::error_code missing;
    if (!std::filesystem::exists(Content::Resolve(contentPath), missing)) return;
    const ParsedScene parsed = ParseSceneFile(contentPath);
    const SceneValue& root = parsed.root;
    const SceneValue* levels = root.IsObject() ? root.Get("levels") : nullptr;
    if (!levels || !levels->IsArray() || levels->Items().empty())
        throw SceneError(file, root.line(), "", "", "",
                         "expected {\"levels\": [level names...], \"default\": index}");
    State s;
    s.names.clear();
    for (const SceneValue& n : levels->Items()) {
        if (!n.IsString() || n.AsString().empty())
            throw SceneError(file, n.line(), "", "", "", "a quality level needs a name");
        s.names.push_back(n.AsString());
    }
    if (const SceneValue* d = root.Get("default")) {
        if (!d->IsInteger() || d->AsNumber() < 0 ||
            d->AsNumber() >= static_cast<double>(s.names.size()))
            throw SceneError(file, d->line(), "", "", "",
                             "\"default\" must be the index of a level (0.." +
                                 std::to_string(s.names.size() - 1) + ")");
        s.level = static_cast<int>(d->AsNumber());
    }
    S() = std::move(s);
}

const std::vector<std::string>& QualitySettings::names() {
    return S().names;
}

int QualitySettings::GetQualityLevel() {
    return S().level;
}

void QualitySettings::SetQualityLevel(int index, bool) {
    if (index < 0 || index >= static_cast<int>(S().names.size())) {
        Debug::LogWarning("QualitySettings: there is no quality level " + std::to_string(index) +
                          " (0.." + std::to_string(S().names.size() - 1) + ")");
        return;
    }
    S().level = index;
}

void QualitySettings::Reset() {
    S() = State{};
}

}  // namespace Quarn::Engine
