#pragma once
// The driving level's overlay: the countdown, the information line, the dashboard panels, the
// sensor display and the inside-view controls. It ends a drive on its own account when the time
// runs out or the vehicle crashes, through the result screen, which asks the drive's outcome.
#include <cstdint>
#include <string>

#include "common/Array.h"
#include "core/Singleton.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"
#include "game/MnCamera.h"

namespace Quarn::Tarnwick {

class MnControlUI : public Singleton<MnControlUI> {
public:
    Engine::Handle<Engine::GameObject> refTimer;
    Engine::Handle<Engine::Text> textTimer;
    Engine::Handle<Engine::GameObject> refInfo;
    Engine::Handle<Engine::Text> textInfo;
    Engine::Handle<Engine::GameObject> refSensor;
    Engine::Handle<Engine::GameObject> refDemoStart;
    Array<Engine::Handle<Engine::GameObject>> consoleInner;
    Array<Engine::Handle<Engine::GameObject>> consoleOuter;
    Engine::Handle<Engine::GameObject> refCameraInner;

    void Update() override { Timer(); }
    void OnDestroy() override { Register(false); }

    // Called by MnMission.Setup once the vehicle exists; logs "Setup MnControlUI".
    void Setup();
    // Counts the time limit down; at 0 logs "Time End!!", disables itself and fails the drive
    // with the time-up cause. Does nothing while paused or when the drive is not driving.
    void Timer();
    void SetTextInfo(const std::string& value);
    // An id outside either panel array is an error line.
    void SetConsole(int value);
    void SetSensor(bool value);
    // Every impact of the player's vehicle. Ignored in the demo mission and while the drive is
    // not driving (won, or failed and not yet resumed); else logs "Crashed!!", counts a penalty
    // and fails the drive with the crash cause.
    void OnImpact();
    void OnCameraSnap(std::uint8_t value);
    // Subscribes or leaves MnCamera's onSnap; subscribing shows the present camera at once.
    void Register(bool value);
    void ShowYS();

    static void Bind(Engine::TypeBuilder<MnControlUI>& type);

protected:
    // After the manager registration it disables itself: the countdown waits for Setup().
    void Register() override;

private:
    // Writes textTimer only when the whole seconds shown change.
    void ShowSeconds(float seconds);

    bool isRegistered = false;
    // The camera manager OnCameraSnap is subscribed to; leaving goes to the same one, and reads
    // as gone once a level load has destroyed it.
    Engine::Handle<MnCamera> camera_;
    long shownSeconds_ = -1;
    bool missingReported_ = false;  // the countdown's missing mission, told once
};

}  // namespace Quarn::Tarnwick
