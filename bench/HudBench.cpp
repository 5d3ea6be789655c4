// The driving HUD's own cost a frame, the car's physics left out: the countdown writing its
// seconds, both gauges easing and turning their needles, the lit signal's lamp following the
// blink, and the keys read for every button.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/MnTime.h"
#include "engine/scene/Scene.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "game/ButtonSignal.h"
#include "game/HudKeys.h"
#include "game/PanelRPM.h"
#include "game/PanelSpeed.h"
#include "support/DriveHudScene.h"

namespace {
using namespace Quarn;
using namespace Quarn::Engine;

void BM_HudFrame(benchmark::State& state) {
    World& w = World::Get();
    w.Reset();
    Time::Reset();
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    Tarnwick::Testing::DriveHudScene scene = Tarnwick::Testing::BuildDriveHud(1000000);
    Transform& root = scene.root->transform();
    auto& speed = *root.Find("Gauges/Speed")->gameObject().GetComponent<Tarnwick::PanelSpeed>();
    auto& rpm = *root.Find("Gauges/RPM")->gameObject().GetComponent<Tarnwick::PanelRPM>();
    auto& signal =
        *root.Find("Buttons/SignalLeft")->gameObject().GetComponent<Tarnwick::ButtonSignal>();
    auto& keys = *scene.root->GetComponent<Tarnwick::HudKeys>();
    w.Frame();  // first-frame steps: the keys resolve their names
    signal.Work();
    MnTime::deltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        scene.hud->Timer();
        speed.Update();
        rpm.Update();
        signal.FixedUpdate();
        keys.Update();
    }
    benchmark::DoNotOptimize(scene.mission->time);
    w.Reset();
    Tarnwick::MnMission::mode = 0;
    Tarnwick::MnMission::asset.reset();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kNanosecond);

}  // namespace
