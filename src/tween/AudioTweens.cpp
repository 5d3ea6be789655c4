#include "tween/AudioTweens.h"

namespace Quarn::Tween {

namespace {
const Engine::Registered<TweenAudioVolume> registeredAudioVolume("TweenAudioVolume");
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

}  // namespace Quarn::Tween
