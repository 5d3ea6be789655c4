#pragma once
// One exposed parameter of a mixer, set in decibels from a scene event: the listeners of the
// settings' "refMasterMusic" and "refMasterEffect" messages set their groups' levels with it.
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class MixerFloat : public Engine::Component {
public:
    std::shared_ptr<Engine::AudioMixer> audioMixer;
    std::string parameter;

    void SetFloat(float decibels);

    static void Bind(Engine::TypeBuilder<MixerFloat>& type);
};

}  // namespace Quarn
