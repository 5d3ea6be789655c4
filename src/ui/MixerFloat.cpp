/*
 * Passes a decibel value from a scene event to the mixer parameter named in the scene, and logs
 * the value when the mixer reports success.
 */
#include "ui/MixerFloat.h"

#include <cstdio>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"

namespace Quarn {

namespace {
const Engine::Registered<MixerFloat> registered("MixerFloat");

// Gives the short form for the log: -80 reads "-80", where std::to_string would write
// "-80.000000".
std::string Decibels(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
}  // namespace

void MixerFloat::SetFloat(float decibels) {
    if (!audioMixer) {
        Engine::Debug::LogError("MixerFloat on \"" + gameObject().name + "\": no audio mixer");
        return;
    }
    // A false result from the mixer changes nothing here and writes no line.
    if (audioMixer->SetFloat(parameter, decibels))
        Engine::Debug::Log("MixerFloat: " + parameter + " " + Decibels(decibels) + " dB");
}

void MixerFloat::Bind(Engine::TypeBuilder<MixerFloat>& type) {
    type.Field("audioMixer", &MixerFloat::audioMixer)
        .Field("parameter", &MixerFloat::parameter)
        .Method("SetFloat", &MixerFloat::SetFloat);
}

}  // namespace Quarn
