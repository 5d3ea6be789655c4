// The input path of a physics step: the four axes the vehicle looks up (touch table, hardware
// axis, tilt table), and the input step that reads every configured axis from the devices.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/scene/Scene.h"
#include "input/MnInput.h"
#include "input/MnInputGyro.h"
#include "input/MnInputTouch.h"

namespace {
using namespace Quarn;

void LoadGameSettings() {
    Engine::Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    Engine::InputSettings::Load();
    // A screen's worth of controls in the touch table, tilt on the two driving axes.
    for (int i = 0; i < 12; ++i) MnInputTouch::KeySetValue("Control" + std::to_string(i), 0);
    for (const char* axis : {"Horizontal", "Vertical", "Jump", "Gear"})
        MnInputTouch::KeySetValue(axis, 0);
    MnInputGyro::keys["Horizontal"] = 0.25f;
    MnInputGyro::keys["Vertical"] = 0;
}

void BM_FourAxisLookups(benchmark::State& state) {
    LoadGameSettings();
    for (auto _ : state) {
        float sum = 0;
        for (const char* axis : {"Horizontal", "Vertical", "Jump", "Gear"})
            sum += MnInput::KeyGetValue(axis);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FourAxisLookups);

void BM_InputStep(benchmark::State& state) {
    LoadGameSettings();
    Engine::Input::InjectPadConnected(0, true);
    int i = 0;
    for (auto _ : state) {
        Engine::Input::InjectKey("RightArrow", (++i & 1) != 0);
        Engine::Input::InjectPadAxis(0, "LeftX", 0.5f);
        Engine::Input::Process();
    }
}
BENCHMARK(BM_InputStep);

}  // namespace
