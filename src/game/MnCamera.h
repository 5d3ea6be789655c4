#pragma once
// The driving cameras: a list of points, some from the scene (0 is the outside follow view),
// others from the player's vehicle, and the one camera rig moved onto the chosen point. The
// choice is the saved setting, restored at each drive.
#include <cstdint>
#include <string>

#include "common/Array.h"
#include "common/xDictionary.h"
#include "core/Singleton.h"
#include "engine/containers/Notification.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class MnCamera : public Singleton<MnCamera> {
public:
    Engine::Handle<Engine::Transform> pivotCamera;
    Array<Engine::Handle<Engine::Transform>> point;  // its length is the number of cameras
    Array<Engine::Handle<Engine::Transform>> unparent;
    Array<Engine::Handle<Engine::GameObject>> refPoint;  // may be shorter, may hold empties
    xDictionary::StringByte keyCamera;                   // "Inner" names the inside view
    Engine::Notification<std::uint8_t> onSnap;
    std::uint8_t indexCurrent = 0;

    void Start() override;  // builds keyCamera's lookup

    // Called by the player's RefBody once its points are in: logs "MnCamera Setup", detaches
    // `unparent`, sets the follow view on point 0 onto the vehicle this manager rides on (its
    // target when it has none; detached from the vehicle, as it places itself), applies the
    // saved choice.
    void Setup();
    // Wraps indexNext into the points, saves it as the camera setting, Snap(), SetupRefPoint().
    // No points is an error line.
    void Change(int indexNext);
    void Next() { Change(indexCurrent + 1); }
    void Snap();
    void SetupRefPoint();
    // The index named "key" in keyCamera; false when it names none (an error line for "Inner").
    bool TryGetIndex(const std::string& key, std::uint8_t& index) const;

    static void Bind(Engine::TypeBuilder<MnCamera>& type);

private:
    void SetupFollowView();
};

}  // namespace Quarn::Tarnwick
