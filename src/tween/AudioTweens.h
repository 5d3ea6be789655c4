#pragma once
// Tween kinds of sound: an audio source's volume and a parameter of the game's mixer, blended
// without clamping (the source and the mixer keep their own limits).
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "tween/TweenBase.h"

namespace Quarn::Tween {

// The source is the one scene data names, else the object's own.
class TweenAudioVolume : public TweenBase {
public:
    float from = 0, to = 0;
    void Prepare() override;
    static void Bind(Engine::TypeBuilder<TweenAudioVolume>& type);

protected:
    void SetRatio(float value) override;

private:
    Engine::Handle<Engine::AudioSource> audioSource_;
};

// The exposed parameter `key` of the mixer that MnMixer holds, looked up at each ratio, in the
// parameter's own units (decibels).
class TweenAudioMixerFloat : public TweenBase {
public:
    std::string key;
    float from = 0, to = 0;

    // The next run fades from wherever the parameter stands now to `value`.
    void SetTarget(float value);

    static void Bind(Engine::TypeBuilder<TweenAudioMixerFloat>& type);

protected:
    void SetRatio(float value) override;

private:
    Engine::AudioMixer* Mixer();

    // A parameter the mixer refused (it logs why) is not asked for again on every frame.
    const Engine::AudioMixer* refusedMixer_ = nullptr;
    std::string refusedKey_;
};

}  // namespace Quarn::Tween
