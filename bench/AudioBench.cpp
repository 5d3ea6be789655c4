// The cost of keeping the sound card's voices in line with the world's sources once a frame, and
// of mixing a frame's samples, through OpenAL's loopback device at 48,000 a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "client/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/world/World.h"

namespace {
using namespace Quarn;
using namespace Quarn::Engine;

// `range(0)` looping sources, a third of them flat and the rest placed around the camera.
void BM_AudioOutputFrame(benchmark::State& state) {
    World& w = World::Get();
    w.Reset();
    auto output = Client::AudioOutput::OpenLoopback(48000);
    if (!output) {
        state.SkipWithError("no loopback device");
        return;
    }
    GameObject& eye = GameObject::Create("Eye");
    eye.tag = "MainCamera";
    eye.AddComponent<Camera>();
    auto clip = AudioClip::Create("Hum", 4410, 1, 44100);
    std::vector<float> tone(4410);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::sin(static_cast<float>(i) * 0.0627f);
    clip->SetData(tone, 0);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& g = GameObject::Create("Speaker");
        g.transform().SetPosition({static_cast<float>(i % 10) * 4, 0, static_cast<float>(i / 10)});
        AudioSource& s = g.AddComponent<AudioSource>();
        s.SetClip(clip);
        s.SetLoop(true);
        s.SetSpatialBlend(i % 3 ? 1.0f : 0.0f);
        s.Play();
    }
    std::vector<float> samples(2 * 800);  // a sixtieth of a second
    w.Frame();
    output->Update();
    for (auto _ : state) {
        output->Update();
        output->Render(samples);
        benchmark::DoNotOptimize(samples.data());
    }
    w.Reset();
}
BENCHMARK(BM_AudioOutputFrame)->Arg(16)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
