#pragma once
// Music for some levels: a looping AudioSource kept across level loads plays while the level
// being loaded or shown is one of `levels` (build indexes), and stops for any other. Between two
// of its levels it plays on without a break; the drive's level silences it as soon as the drive
// is asked for.
#include <cstdint>

#include "common/Array.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class LevelMusic : public Engine::Component {
public:
    Engine::Handle<Engine::AudioSource> audioSource;
    Array<std::int32_t> levels;

    void Update() override;
    void OnDisable() override;
    bool Wanted() const;

    static void Bind(Engine::TypeBuilder<LevelMusic>& type);
};

}  // namespace Quarn
