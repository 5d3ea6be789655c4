#pragma once
// Level changes. LoadLevel shows the loading screen, waits `delay` real seconds, loads the level
// in the background and announces four moments: onLevelLoadStartEarly and onLevelLoadStart in
// the old level, onLevelLoadFinish once the new level is in (the game pause is cleared then),
// and onLevelLoadFinishLate `delay` seconds later, when the loading screen goes. The change runs
// as a routine of the loader, so the loader belongs on an object kept across level loads.
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/containers/Notification.h"
#include "engine/reflect/Reflection.h"
#include "engine/scene/Levels.h"
#include "engine/world/Routine.h"

namespace Quarn {

class MnLoader : public Singleton<MnLoader> {
public:
    Engine::Handle<Engine::GameObject> refLoadingScreen;
    float defaultDelay = 0;

    static inline int loadedLevel = 0;
    static inline float delay = 0;
    static inline bool showDefault = true;
    static inline bool isScreen = false;
    static inline float progress = 0;

    static inline Engine::Notification<> onLevelLoadStartEarly;
    static inline Engine::Notification<> onLevelLoadStart;
    static inline Engine::Notification<> onLevelLoadFinish;
    static inline Engine::Notification<> onLevelLoadFinishLate;
    // The screen view of each level that came in, by the level's name, raised just before
    // onLevelLoadFinish; the analytics manager reports it.
    static inline Engine::Notification<const std::string&> onScreenView;

    // Ignored while a load is in progress.
    void LoadLevel(int value, bool show);
    // Loading by name is not supported: nothing happens.
    void LoadLevel(const std::string& value, bool show);
    void UpdateProgress(float value);
    void SetLoadingScreen(bool value);
    void LevelLoadFinish();

    void Start() override;
    static void Bind(Engine::TypeBuilder<MnLoader>& type);

private:
    Engine::Routine LevelChange(int value);

    std::shared_ptr<Engine::LoadOperation> asyncLoad;
};

}  // namespace Quarn
