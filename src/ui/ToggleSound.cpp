/*
 * Switches a stored sound level between 0 and 1 and announces the result to the mixer's listeners.
 * A click goes through OnClick, which stores the new level and then calls Refresh, the one place
 * that sets the check mark and broadcasts. The derived classes choose the stored level and the
 * message.
 */
#include "ui/ToggleSound.h"

#include "messenger/Messenger.h"
#include "save/MnSave.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ToggleSound> registeredBase("ToggleSound");
const Engine::Registered<ToggleMusic> registeredMusic("ToggleMusic");
const Engine::Registered<ToggleEffect> registeredEffect("ToggleEffect");

constexpr float kOn = 0;
// In decibels, -80 is an amplitude factor of 10^(-80/20) = 0.0001, near silence.
constexpr float kOff = -80;

Save::SvSettings* Settings() {
    return MnSave::ins ? &MnSave::ins->settings : nullptr;
}
}  // namespace

void ToggleSound::OnPointerClick(const Engine::PointerEventData& /*data*/) {
    OnClick();
}

void ToggleSound::Refresh() {
    float level = 0;
    // Without a settings record nothing is broadcast, so the mixer keeps its level.
    if (!Stored(level)) return;
    // Only exactly 1 counts as on: a stored 0.5 shows as off, and the next click stores 1.
    const bool on = level == 1;
    if (Engine::GameObject* g = checkmark.Get()) g->SetActive(on);
    Messenger::Messenger::Broadcast(Message(), on ? kOn : kOff);
}

void ToggleSound::OnClick() {
    float level = 0;
    if (!Stored(level)) return;
    Store(level == 1 ? 0.0f : 1.0f);
    // Must follow Store, since Refresh reads the level back from the record.
    Refresh();
}

void ToggleSound::Bind(Engine::TypeBuilder<ToggleSound>& type) {
    type.Field("checkmark", &ToggleSound::checkmark)
        .Method("Refresh", &ToggleSound::Refresh)
        .Method("OnClick", &ToggleSound::OnClick);
}

bool ToggleMusic::Stored(float& value) const {
    if (const Save::SvSettings* s = Settings()) value = s->Music();
    return Settings() != nullptr;
}
void ToggleMusic::Store(float value) {
    if (Save::SvSettings* s = Settings()) s->SetMusic(value);
}

bool ToggleEffect::Stored(float& value) const {
    if (const Save::SvSettings* s = Settings()) value = s->Effect();
    return Settings() != nullptr;
}
void ToggleEffect::Store(float value) {
    if (Save::SvSettings* s = Settings()) s->SetEffect(value);
}

}  // namespace Quarn::Tarnwick
