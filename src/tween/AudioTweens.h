#pragma once
// Tween kinds of sound: an audio source's volume, blended without clamping (the source keeps
// its volume within 0..1 itself).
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

}  // namespace Quarn::Tween
