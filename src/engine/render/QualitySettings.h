#pragma once
// The graphics quality levels, named in the content ("quality.json": {"levels": [names...],
// "default": index}); without the file there is one level, "Default". The drawing reads the
// level in force; changing it is all the game does.
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Engine {

class QualitySettings {
public:
    // A SceneError when the file is there but bad.
    static void LoadSettings(std::string_view contentPath = "quality.json");
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // A level the engine does not have is refused with a warning and changes nothing.
    // applyExpensiveChanges says whether costly changes (anti-aliasing, say) apply at once.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static void Reset();
};

}  // namespace Quarn::Engine
