/*
 * Converts slider-like values into audio levels by straight-line formulas. MnMixer writes to a
 * named mixer parameter, while xAudioSource scales between its own limits and writes to the source
 * found in Awake().
 */
#include "services/MnMixer.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"

namespace Quarn {

void MnMixer::SetFloat(const std::string& name, float value) {
    if (!audioMixer) {
        Engine::Debug::LogError("MnMixer.SetFloat(\"" + name + "\"): no audio mixer");
        return;
    }
    // Linear in decibels: 0.75 gives -20 and 0.5 gives -40. Values outside 0 to 1 are not clamped
    // here.
    audioMixer->SetFloat(name, (value - 1) * 80);
}

void MnMixer::Bind(Engine::TypeBuilder<MnMixer>& type) {
    type.Field("audioMixer", &MnMixer::audioMixer);
}

void xAudioSource::Awake() {
    audioSource_ = gameObject().GetComponent<Engine::AudioSource>();
}

void xAudioSource::Volume(float value) {
    // With limits 0.2 and 0.8, a value of 0.5 gives 0.5 and a value of 0.25 gives 0.35.
    if (audioSource_) audioSource_->SetVolume(volumeMin + (volumeMax - volumeMin) * value);
}

void xAudioSource::Pitch(float value) {
    if (audioSource_) audioSource_->SetPitch(pitchMin + (pitchMax - pitchMin) * value);
}

void xAudioSource::Bind(Engine::TypeBuilder<xAudioSource>& type) {
    type.Field("volumeMin", &xAudioSource::volumeMin)
        .Field("volumeMax", &xAudioSource::volumeMax)
        .Field("pitchMin", &xAudioSource::pitchMin)
        .Field("pitchMax", &xAudioSource::pitchMax)
        .Method("Volume", &xAudioSource::Volume)
        .Method("Pitch", &xAudioSource::Pitch);
}

namespace {
const Engine::Registered<MnMixer> registeredMixer("MnMixer");
const Engine::Registered<xAudioSource> registeredSource("xAudioSource");
}  // namespace

}  // namespace Quarn
