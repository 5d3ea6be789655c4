/*
 * Fades sound by turning each ratio into a volume on an audio source or a value of a mixer
 * parameter. The source is settled in Prepare, whereas the mixer is fetched through MnMixer at
 * each use, so replacing the manager or its mixer takes effect at the next ratio.
 */
#include "tween/AudioTweens.h"

#include "services/MnMixer.h"

namespace Quarn::Tween {

namespace {
const Engine::Registered<TweenAudioVolume> registeredAudioVolume("TweenAudioVolume");
const Engine::Registered<TweenAudioMixerFloat> registeredAudioMixerFloat("TweenAudioMixerFloat");
}  // namespace

void TweenAudioVolume::Bind(Engine::TypeBuilder<TweenAudioVolume>& type) {
    type.Base<TweenBase>()
        .Field("from", &TweenAudioVolume::from)
        .Field("to", &TweenAudioVolume::to)
        .Field("audioSource", &TweenAudioVolume::audioSource_);
}

void TweenAudioVolume::Prepare() {
    FindIfUnset(audioSource_);
}

void TweenAudioVolume::SetRatio(float value) {
    if (auto* source = Target(audioSource_, "no AudioSource on its object"))
        source->SetVolume(Mathf::LerpUnclamped(from, to, value));
}

void TweenAudioMixerFloat::Bind(Engine::TypeBuilder<TweenAudioMixerFloat>& type) {
    type.Base<TweenBase>()
        .Field("key", &TweenAudioMixerFloat::key)
        .Field("from", &TweenAudioMixerFloat::from)
        .Field("to", &TweenAudioMixerFloat::to)
        .Method("SetTarget", &TweenAudioMixerFloat::SetTarget);
}

// The mixer stays owned by the manager, so callers use the pointer at once. Null means the reason
// has already gone to Missing.
Engine::AudioMixer* TweenAudioMixerFloat::Mixer() {
    MnMixer* manager = MnMixer::ins.Get();
    if (!manager) {
        Missing("no MnMixer in the scene");
        return nullptr;
    }
    if (!manager->audioMixer) {
        Missing("MnMixer holds no audio mixer");
        return nullptr;
    }
    Found();
    return manager->audioMixer.get();
}

void TweenAudioMixerFloat::SetTarget(float value) {
    // Without a mixer, from keeps its old value and only the target changes.
    if (Engine::AudioMixer* mixer = Mixer()) mixer->GetFloat(key, from);
    to = value;
}

void TweenAudioMixerFloat::SetRatio(float value) {
    Engine::AudioMixer* mixer = Mixer();
    // A refusal is remembered for the pair of mixer and key, so changing either one makes the next
    // ratio try again. The stored pointer is only compared, never followed.
    if (!mixer || (mixer == refusedMixer_ && key == refusedKey_)) return;
    // From -20 to 0, a ratio of 0.5 sets -10, and an unclamped ratio of 1.2 overshoots to 4.
    if (!mixer->SetFloat(key, Mathf::LerpUnclamped(from, to, value))) {
        refusedMixer_ = mixer;
        refusedKey_ = key;
    }
}

}  // namespace Quarn::Tween
