#pragma once
// What the sound output plays, heard through its loopback device: 48 kHz stereo, 0.05 s of the
// virtual clock a frame; test tones and the measures of what was heard.
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "client/AudioOutput.h"
#include "engine/audio/AudioClip.h"
#include "engine/world/World.h"

namespace Quarn::Client::Loopback {

constexpr int kRate = 48000;
constexpr double kFrame = 0.05;  // seconds a frame
constexpr std::size_t kFrameSamples = 2400;

// A tenth of a second of a sine that fills it with whole periods, so it loops without a seam.
inline std::shared_ptr<Engine::AudioClip> Tone(int hz) {
    constexpr int rate = 44100, n = rate / 10;
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i)
        s[static_cast<std::size_t>(i)] =
            static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / static_cast<double>(rate)));
    auto clip = Engine::AudioClip::Create("Tone" + std::to_string(hz), n, 1, rate);
    clip->SetData(s, 0);
    return clip;
}

// The amplitude of one frequency in a channel (a single DFT bin).
inline double Amplitude(const std::vector<float>& s, double hz) {
    double re = 0, im = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
        re += static_cast<double>(s[i]) * std::cos(phase);
        im += static_cast<double>(s[i]) * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(s.size());
}

inline double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * static_cast<double>(v);
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// One frame of the world, then the output's update and that frame's samples, interleaved
// left and right into `block` (2 × kFrameSamples).
inline void HearFrame(Engine::World& world, AudioOutput& output, std::vector<float>& block) {
    block.resize(2 * kFrameSamples);
    world.Frame();
    output.Update();
    output.Render(block);
}

}  // namespace Quarn::Client::Loopback
