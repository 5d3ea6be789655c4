#pragma once
// Audio levels from normalised values, for sliders and other scene controls: MnMixer sets the
// mixer's exposed parameters, xAudioSource the volume and pitch of the source on its object.
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class MnMixer : public Singleton<MnMixer> {
public:
    std::shared_ptr<Engine::AudioMixer> audioMixer;

    // The exposed parameter becomes (value - 1) x 80 decibels: 1 is full level, 0 silence.
    // Called from code: scene controls pass one value, and this takes a name as well.
    void SetFloat(const std::string& name, float value);

    static void Bind(Engine::TypeBuilder<MnMixer>& type);
};

class xAudioSource : public Engine::Component {
public:
    float volumeMin = 0;
    float volumeMax = 1;
    float pitchMin = 0;
    float pitchMax = 1;

    // Maps the value from 0..1 onto min..max, without clamping it (the source keeps its own
    // limits).
    void Volume(float value);
    void Pitch(float value);

    void Awake() override;
    static void Bind(Engine::TypeBuilder<xAudioSource>& type);

private:
    Engine::Handle<Engine::AudioSource> audioSource_;
};

}  // namespace Quarn
