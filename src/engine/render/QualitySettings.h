#pragma once
// The graphics quality levels, lowest first, from the content's "quality.json". A level is its
// name alone or its name with what it sets for the drawing:
//
//   {"levels": ["Plain", {"name": "Good", "shadowMapSize": 2048, "shadowDistance": 60,
//                         "drawDistance": 500, "antiAliasing": 4}],
//    "default": 1, "softwareDefault": 0}
//
// shadowMapSize: the sun's shadow map in texels a side (0 for no shadows; else 256..8192, a
// power of two); shadowDistance: metres from the camera that shadows are drawn to (above 0);
// drawDistance: metres beyond which renderers are not drawn (0 for as far as the camera sees);
// antiAliasing: multisampling of the frame, 0, 2, 4 or 8 samples a pixel. What a level leaves
// out keeps the default of QualityLevel. "softwareDefault" is the level to start at where the
// drawing is done by the processor rather than a graphics card (default: "default"). Without the
// file there is one level, "Default". The drawing reads the level in force each frame; changing
// it is all the game does.
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Engine {

struct QualityLevel {
    std::string name;
    int shadowMapSize = 2048;
    float shadowDistance = 60;
    float drawDistance = 0;
    int antiAliasing = 0;
};

class QualitySettings {
public:
    // A SceneError when the file is there but bad.
    static void LoadSettings(std::string_view contentPath = "quality.json");
    static const std::vector<std::string>& names();
    // The index of the level of that name, or -1.
    static int Find(std::string_view name);
    // The level to start at when the drawing is done in software.
    static int softwareDefault();
    static int GetQualityLevel();
    // A level the engine does not have is refused with a warning and changes nothing.
    // applyExpensiveChanges says whether costly changes (the multisampling) apply at once;
    // without it the multisampling in force stays until a level is set with it.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // The level in force.
    static const QualityLevel& current();
    // The multisampling in force: the current level's, or an earlier one's (see above).
    static int antiAliasing();
    // What the start-up decided, for the game's automatic tuning to respect (-1: nothing): the
    // level asked for by name (the command line's), which stands for the whole run, and the
    // highest level an automatic choice may take (where the drawing is done in software, the
    // software level).
    static void SetChosenAtStart(int index);
    static int chosenAtStart();
    static void SetAutomaticCeiling(int index);
    static int automaticCeiling();
    static void Reset();
};

}  // namespace Quarn::Engine
