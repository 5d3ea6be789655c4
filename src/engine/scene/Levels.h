#pragma once
// Levels by build index. The content's build list ("build.json": {"levels": [paths...]}) numbers
// the level files. A load replaces every object not marked to survive level loads; it parses the
// file on a worker thread, which also decodes the models and pictures the level reaches (see
// Preload), and completes on the main thread at the end of a frame, where its progress and
// completion are polled once per frame. On a clock that follows a script (the virtual clock of
// tests and headless runs) the main thread waits for the worker at the end of the frame the
// load was asked in, so that a run repeats frame for frame however busy the machine is; on the
// wall clock frames go on behind the loading screen until the worker is done.
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace Quarn::Engine {

struct ParsedScene;

struct LoadOperation {
    float progress = 0;  // 0.9 once the file is parsed, 1 when the level is in
    bool isDone = false;
    bool failed = false;
    std::string error;  // the load error when failed
    int level = -1;
};

class Levels {
public:
    // Reads the build list of the content folder; a SceneError when it is missing or bad.
    static void LoadBuildList();
    static int Count();
    static const std::string& Path(int index);

    // Loads a level at once, replacing the present one; a SceneError leaves the world unchanged.
    static void LoadNow(int index);
    // Starts a load that completes at the end of a later frame.
    static std::shared_ptr<LoadOperation> LoadAsync(int index);
    // Build index of the level loaded last, -1 before the first.
    static int Active();
    // Forgets the build list and any load in progress.
    static void Reset();

private:
    static void Poll();
    static void Complete(int index, const ParsedScene& parsed);
};

}  // namespace Quarn::Engine
