#pragma once
// What is being driven and the figures of the drive. The selection (mode, indexCurrent, asset)
// belongs to the process and survives the level load that starts the drive; the figures and the
// drive's outcome live with the driving level.
#include <cstdint>
#include <memory>

#include "asset/AssetMission.h"
#include "core/Singleton.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"
#include "game/DriveOutcome.h"

namespace Quarn::Tarnwick {

class MnMission : public Singleton<MnMission> {
public:
    // 0 free drive, 1 mission; written by the selection controls, never reset here.
    static inline std::int32_t mode = 0;
    // Position in the mission table; -1 in free drive (and before anything is chosen).
    static inline std::int32_t indexCurrent = -1;
    // Null in free drive.
    static inline std::shared_ptr<AssetMission> asset;

    Engine::Handle<Engine::Transform> pointSpawn;
    float time = 0;  // seconds left
    std::int32_t penalty = 0;
    float speedMax = 0;  // km/h
    float distance = 0;  // km

    // The drive's one outcome; the queries below read and change it.
    DriveOutcome outcome;
    bool IsDriving() const { return outcome.IsDriving(); }
    bool Succeed() { return outcome.Succeed(); }
    bool Fail(FailCause cause) { return outcome.Fail(cause); }
    bool Resume() { return outcome.Resume(); }

    // Disabled in the scene; MnAvatar.SetAvatar enables it once the vehicle exists.
    void Start() override { Setup(); }
    void FixedUpdate() override;  // Distance(), then MaxSpeed()

    // Logs "MnMission Setup", takes the time limit of a mission, sets up the HUD.
    void Setup();
    // Adds the physics step's length times the size of the speed: reversing counts as driving.
    void Distance();
    void MaxSpeed();

    // The demo mission is the one whose id is 0; it neither fails on impacts nor pays.
    static bool IsDemo() { return mode == 1 && asset && asset->id == 0; }
    // A mission with a time limit: the countdown runs and can fail the drive.
    static bool HasTimeLimit() { return mode == 1 && asset && asset->time > 0; }

    static void Bind(Engine::TypeBuilder<MnMission>& type);
};

}  // namespace Quarn::Tarnwick
