#pragma once
// Starts and stops an AudioSource from a scene event carrying a bool: true plays it from its
// start, false stops it. The result screen's coin loop runs on the "LoopCoin" message this way.
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class AudioSwitch : public Engine::Component {
public:
    Engine::Handle<Engine::AudioSource> audioSource;

    void SetPlaying(bool on);

    static void Bind(Engine::TypeBuilder<AudioSwitch>& type);
};

}  // namespace Quarn
