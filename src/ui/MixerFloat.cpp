#include "ui/MixerFloat.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"

namespace Quarn {

namespace {
const Engine::Registered<MixerFloat> registered("MixerFloat");
}

void MixerFloat::SetFloat(float decibels) {
    if (!audioMixer) {
        Engine::Debug::LogError("MixerFloat on \"" + gameObject().name + "\": no audio mixer");
        return;
    }
    audioMixer->SetFloat(parameter, decibels);
}

void MixerFloat::Bind(Engine::TypeBuilder<MixerFloat>& type) {
    type.Field("audioMixer", &MixerFloat::audioMixer)
        .Field("parameter", &MixerFloat::parameter)
        .Method("SetFloat", &MixerFloat::SetFloat);
}

}  // namespace Quarn
