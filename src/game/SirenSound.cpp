/*
 * Brings the audio source in line with ButtonSiren's shared state once a frame.
 */
#include "game/SirenSound.h"

#include "game/ButtonSiren.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<SirenSound> registered("SirenSound");
}

void SirenSound::Update() {
    Engine::AudioSource* source = audioSource.Get();
    // Acting only on a difference keeps a sounding siren from being started again each frame.
    if (!source || source->isPlaying() == ButtonSiren::isActive) return;
    if (ButtonSiren::isActive)
        source->Play();
    else
        source->Stop();
}

void SirenSound::OnDisable() {
    // Update does not run while disabled, so the sound is stopped here.
    if (Engine::AudioSource* source = audioSource.Get()) source->Stop();
}

void SirenSound::Bind(Engine::TypeBuilder<SirenSound>& type) {
    type.Field("audioSource", &SirenSound::audioSource);
}

}  // namespace Quarn::Tarnwick
