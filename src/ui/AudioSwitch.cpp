/*
 * Registers the component and binds its source and SetPlaying by name, so scene data can wire an
 * event to it.
 */
#include "ui/AudioSwitch.h"

namespace Quarn {

namespace {
const Engine::Registered<AudioSwitch> registered("AudioSwitch");
}

void AudioSwitch::SetPlaying(bool on) {
    Engine::AudioSource* source = audioSource.Get();
    // Without a source the event is dropped silently.
    if (!source) return;
    if (on)
        source->Play();
    else
        source->Stop();
}

void AudioSwitch::Bind(Engine::TypeBuilder<AudioSwitch>& type) {
    type.Field("audioSource", &AudioSwitch::audioSource)
        .Method("SetPlaying", &AudioSwitch::SetPlaying);
}

}  // namespace Quarn
