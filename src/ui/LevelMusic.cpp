/*
 * Each frame Update compares what Wanted says about the loader's current level with whether the
 * source is playing, and starts or stops it only on a difference.
 */
#include "ui/LevelMusic.h"

#include "core/MnLoader.h"

namespace Quarn {

namespace {
const Engine::Registered<LevelMusic> registered("LevelMusic");
}

bool LevelMusic::Wanted() const {
    for (int i = 0; i < levels.Length(); ++i)
        if (levels[i] == MnLoader::loadedLevel) return true;
    // An empty list ends here too, so it means silence.
    return false;
}

void LevelMusic::Update() {
    Engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    const bool wanted = Wanted();
    // Calling Play on every wanted frame would keep restarting the music.
    if (wanted == source->isPlaying()) return;
    if (wanted)
        source->Play();
    else
        source->Stop();
}

void LevelMusic::OnDisable() {
    // Update no longer runs once disabled, so the music has to be stopped here.
    if (Engine::AudioSource* source = audioSource.Get()) source->Stop();
}

void LevelMusic::Bind(Engine::TypeBuilder<LevelMusic>& type) {
    type.Field("audioSource", &LevelMusic::audioSource).Field("levels", &LevelMusic::levels);
}

}  // namespace Quarn
