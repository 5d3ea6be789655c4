/*
 * Setup fills the overlay, follows the camera manager and enables the component, after which
 * Update runs Timer each frame. Timer and OnImpact both act only while the mission is driving, and
 * both end the drive through FailDrive. The mission object owns the remaining time and the penalty
 * count; this class changes them in place and keeps only what it last displayed. Camera changes
 * arrive through onSnap, which Register(bool) joins and leaves.
 */
#include "game/MnControlUI.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "advert/ADManager.h"
#include "core/MnTime.h"
#include "engine/platform/Log.h"
#include "game/MnMission.h"
#include "game/MnResultUI.h"
#include "input/MnInputGyro.h"
#include "messenger/Messenger.h"
#include "save/MnSave.h"
#include "services/MnLocalize.h"

namespace Quarn::Tarnwick {

namespace {

const Engine::Registered<MnControlUI> registered("MnControlUI");

// An empty handle is skipped without a word, because Setup has already reported the missing single
// references.
void SetActive(const Engine::Handle<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* g = object.Get()) g->SetActive(value);
}

// The on-screen controls that listen for the saved control mode by name.
std::string_view ControlName(int control) {
    switch (control) {
        case 0:
            return "Gyro";
        case 2:
            return "Button";
        case 3:
            return "Hardware";
        default:
            return "SteeringWheel";  // 1, and any value the settings should not hold
    }
}

// Without a result screen only the error line is written, and nothing here changes the mission's
// state.
void FailDrive(FailCause cause) {
    if (MnResultUI* result = MnResultUI::ins.Get())
        result->SetFail(cause);
    else
        Engine::Debug::LogError("MnControlUI: no result screen (MnResultUI) to fail the drive");
}

}  // namespace

// This overload registers the manager itself; Register(bool) is a separate matter, the
// subscription to the camera.
void MnControlUI::Register() {
    Singleton<MnControlUI>::Register();
    SetEnabled(false);
}

void MnControlUI::Setup() {
    Engine::Debug::Log("Setup MnControlUI");
    // One line for each reference the scene left out; the uses below skip them quietly.
    const std::pair<const char*, bool> references[] = {{"refTimer", !refTimer},
                                                       {"textTimer", !textTimer},
                                                       {"refInfo", !refInfo},
                                                       {"textInfo", !textInfo},
                                                       {"refSensor", !refSensor},
                                                       {"refDemoStart", !refDemoStart},
                                                       {"refCameraInner", !refCameraInner}};
    for (const auto& [name, missing] : references)
        if (missing) Engine::Debug::LogError(std::string("MnControlUI: no ") + name + " set");

    SetActive(refDemoStart, MnMission::IsDemo());
    SetActive(refTimer, MnMission::HasTimeLimit());
    SetTextInfo(MnLocalize::Get("YouDidntFastenSeatbelt"));
    Register(true);
    // ShowSeconds never yields a negative number, so -1 matches nothing and the first count of a
    // drive is written even if it equals the last one shown.
    shownSeconds_ = -1;
    missingReported_ = false;
    SetEnabled(true);

    // Without a save manager this stays 0, so the tilt input is enabled and "Gyro" is broadcast.
    int control = 0;
    if (MnSave* save = MnSave::ins.Get())
        control = save->settings.Control();
    else
        Engine::Debug::LogError("MnControlUI: no save manager (MnSave) for the control mode");
    if (MnInputGyro* gyro = MnInputGyro::ins.Get())
        gyro->SetEnabled(control == 0);
    else
        Engine::Debug::LogError("MnControlUI: no tilt input (MnInputGyro)");
    Messenger::Messenger::Broadcast(ControlName(control));
}

void MnControlUI::Timer() {
    if (MnTime::isPaused) return;
    // Checked before the mission is looked up, so a drive without a limit never reports a missing
    // mission.
    if (!MnMission::HasTimeLimit()) return;
    MnMission* mission = MnMission::ins.Get();
    if (!mission) {
        if (!missingReported_)
            Engine::Debug::LogError("MnControlUI: no mission (MnMission) to count down");
        missingReported_ = true;
        return;
    }
    // A drive that is won, or failed and waiting on the offer, keeps the time it ended with.
    if (!mission->IsDriving()) return;
    // The end comes one frame after the time runs out. With 0.01 left and a frame of 0.02, time
    // becomes -0.01 and shows as 0; the next frame takes the else branch and fails the drive.
    if (mission->time > 0) {
        mission->time -= MnTime::deltaTime;
    } else {
        Engine::Debug::Log("Time End!!");
        // Disabled before the failure is raised: Update stops, so the failure is raised once, and
        // a result screen that enables this component again from within SetFail is not overruled.
        SetEnabled(false);
        // Drops the overshoot of the last frame, so the result screen finds exactly 0.
        mission->time = 0;
        FailDrive(FailCause::TimeUp);
    }
    ShowSeconds(mission->time);
}

void MnControlUI::ShowSeconds(float seconds) {
    // Whole seconds, halves away from zero; the one frame below 0 shows as 0.
    long whole = std::lround(seconds);
    // Only a long last frame gets here: -0.6 rounds to -1, while -0.01 already rounds to 0.
    if (whole < 0) whole = 0;
    // Everything from 59.4 down to 58.5 rounds to 59, so the text is set about once a second
    // instead of every frame.
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    char text[24];
    std::snprintf(text, sizeof text, "%ld", whole);
    if (Engine::Text* t = textTimer.Get()) t->SetText(text);
}

// An empty value hides the line and also clears the text, so an old message can't reappear with
// the object.
void MnControlUI::SetTextInfo(const std::string& value) {
    SetActive(refInfo, !value.empty());
    if (Engine::Text* t = textInfo.Get()) t->SetText(value);
}

void MnControlUI::SetConsole(int value) {
    const int inner = consoleInner.Length();
    const int outer = consoleOuter.Length();
    // The loop runs over consoleInner only. An outer panel past its end is not hidden here, but
    // the range check below also keeps it from being shown.
    for (int i = 0; i < inner; ++i) {
        SetActive(consoleInner[i], false);
        if (i < outer) SetActive(consoleOuter[i], false);
    }
    if (outer < inner)
        Engine::Debug::LogError("MnControlUI: consoleOuter holds " + std::to_string(outer) +
                                " panels, fewer than consoleInner's " + std::to_string(inner));
    // Both arrays must hold the panel: with three inner and two outer, 2 is refused. By now the
    // panels in the loop are hidden, so a refused value leaves the dashboard blank.
    if (value < 0 || value >= inner || value >= outer) {
        Engine::Debug::LogError("MnControlUI: console " + std::to_string(value) +
                                " is beyond the dashboard panels (consoleInner " +
                                std::to_string(inner) + ", consoleOuter " + std::to_string(outer) +
                                ")");
        return;
    }
    SetActive(consoleInner[value], true);
    SetActive(consoleOuter[value], true);
}

void MnControlUI::SetSensor(bool value) {
    SetActive(refSensor, value);
}

void MnControlUI::OnImpact() {
    if (MnMission::IsDemo()) return;
    MnMission* mission = MnMission::ins.Get();
    if (!mission) {
        Engine::Debug::LogError("MnControlUI: no mission (MnMission) to count the crash in");
        return;
    }
    // After the drive has ended an impact costs nothing more.
    if (!mission->IsDriving()) return;
    Engine::Debug::Log("Crashed!!");
    // Counted before FailDrive, so the result screen finds this crash already in the penalty.
    mission->penalty += 1;
    FailDrive(FailCause::Crash);
}

void MnControlUI::OnCameraSnap(std::uint8_t value) {
    const MnCamera* camera = camera_.Get();
    if (!camera) camera = MnCamera::ins.Get();
    std::uint8_t inner = 0;
    // A failed lookup leaves inner at 0, which is also a real camera index. Testing known keeps
    // the inside-view controls hidden then, instead of showing them for camera 0.
    const bool known = camera && camera->TryGetIndex("Inner", inner);
    SetActive(refCameraInner, known && value == inner);
}

void MnControlUI::Register(bool value) {
    // Repeated calls with the same value do nothing, so a second Setup does not subscribe twice.
    if (value == isRegistered) return;
    if (value) {
        MnCamera* camera = MnCamera::ins.Get();
        if (!camera) {
            Engine::Debug::LogError("MnControlUI: no camera manager (MnCamera) to follow");
            // isRegistered is still false here, so a later Register(true) tries again.
            return;
        }
        isRegistered = true;
        // Set before the direct call below, so OnCameraSnap looks up "Inner" in the very manager
        // being followed. That call is needed because onSnap reports only later switches.
        camera_ = camera;
        camera->onSnap.Add(this, &MnControlUI::OnCameraSnap);
        OnCameraSnap(camera->indexCurrent);
    } else {
        isRegistered = false;
        if (MnCamera* camera = camera_.Get())
            camera->onSnap.Remove(this, &MnControlUI::OnCameraSnap);
        camera_ = nullptr;
    }
}

void MnControlUI::ShowYS() {
    Advert::ADManager::Instance().ShowYS();
}

void MnControlUI::Bind(Engine::TypeBuilder<MnControlUI>& type) {
    type.Field("refTimer", &MnControlUI::refTimer)
        .Field("textTimer", &MnControlUI::textTimer)
        .Field("refInfo", &MnControlUI::refInfo)
        .Field("textInfo", &MnControlUI::textInfo)
        .Field("refSensor", &MnControlUI::refSensor)
        .Field("refDemoStart", &MnControlUI::refDemoStart)
        .Field("consoleInner", &MnControlUI::consoleInner)
        .Field("consoleOuter", &MnControlUI::consoleOuter)
        .Field("refCameraInner", &MnControlUI::refCameraInner)
        .Method("SetTextInfo", &MnControlUI::SetTextInfo)
        .Method("SetConsole", &MnControlUI::SetConsole)
        .Method("SetSensor", &MnControlUI::SetSensor)
        .Method("ShowYS", &MnControlUI::ShowYS);
}

}  // namespace Quarn::Tarnwick
