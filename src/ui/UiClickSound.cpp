/*
 * Listens, while enabled, to the press event shared by all Selectables and plays its source on
 * each press, whichever control took it.
 */
#include "ui/UiClickSound.h"

#include "engine/ui/Selectable.h"

namespace Quarn {

namespace {
const Engine::Registered<UiClickSound> registered("UiClickSound");
}

void UiClickSound::OnEnable() {
    Engine::Selectable::onPress.Add(this, &UiClickSound::OnPress);
}

void UiClickSound::OnDisable() {
    // Pairs with the Add in OnEnable, so enabling again does not leave two listeners and a double
    // Play.
    Engine::Selectable::onPress.Remove(this, &UiClickSound::OnPress);
}

void UiClickSound::OnPress(Engine::Selectable& /*control*/) {
    if (Engine::AudioSource* source = audioSource.Get()) source->Play();
}

void UiClickSound::Bind(Engine::TypeBuilder<UiClickSound>& type) {
    type.Field("audioSource", &UiClickSound::audioSource);
}

}  // namespace Quarn
