#pragma once
// The driving level's start: turns on the chosen mission's content (or free drive's), spawns the
// player vehicle at MnMission's spawn point and hands it to MnAvatar.
#include <string>

#include "common/Array.h"
#include "core/Singleton.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class MnScene : public Singleton<MnScene> {
public:
    Engine::Handle<Engine::GameObject> missionFree;
    // Indexed by the mission's id, not its table position; all inactive in the scene.
    Array<Engine::Handle<Engine::GameObject>> mission;

    void Start() override;  // SetMission(), then SpawnClientAvatar()

    // Reports the screen "Mission_<id>" or "Mission_FreeMode". A mission without content is an
    // error line, and the drive goes on without it.
    void SetMission();
    // Logs "SpawnClientAvatar"; the mission's fixed vehicle when its mode is 1, else the
    // buildable one dressed from the current body's parts.
    void SpawnClientAvatar();

    // The screen SetMission reports for the present selection.
    static std::string ScreenName();

    static void Bind(Engine::TypeBuilder<MnScene>& type);

private:
    // The content of the present selection; null (after an error line) when there is none.
    Engine::GameObject* Content() const;
    // The new vehicle at the spawn point, dressed when it is the buildable one; null (after an
    // error line) when a piece it needs is missing.
    Engine::GameObject* Spawn();
};

}  // namespace Quarn::Tarnwick
