/*
 * Stores, loads and changes the player's settings as one record under a single key. The setters
 * all go through Change, which assigns the field, tells the listeners and then writes the whole
 * record again. Reading, writing and copying share one member table, so a field left out of it is
 * neither stored nor loaded.
 */
#include "save/SvSettings.h"

#include "engine/platform/Log.h"
#include "save/StPlayerPrefs.h"

namespace Quarn::Save {

using Serialization::Generic::StSerializer;
using Serialization::Generic::ValueList;

Engine::Notification<float> SvSettings::onMusic;
Engine::Notification<float> SvSettings::onEffect;
Engine::Notification<std::uint8_t> SvSettings::onControl;
Engine::Notification<std::uint8_t> SvSettings::onLayout;
Engine::Notification<std::uint8_t> SvSettings::onCamera;

namespace {
// Runs Register while statics are initialised; the comma expression only gives the flag a value.
[[maybe_unused]] const bool registered = (StSerializer::Register<SvSettings>(), true);
constexpr auto kMembers = SvSettings::Members();
}  // namespace

SvSettings::SvSettings(const ValueList& info) {
    kMembers.Read(info, *this);
}

void SvSettings::GetObjectData(ValueList& info) const {
    kMembers.Write(*this, info);
}

void SvSettings::Load() {
    Engine::Debug::Log("Load: SvSettings");
    // Copies through the member table, not the setters, so loading neither notifies nor saves
    // again.
    StPlayerPrefs::LoadRecord<SvSettings>(
        kKey, [this](const SvSettings& stored) { kMembers.Copy(stored, *this); });
}

void SvSettings::Save() {
    Engine::Debug::Log("Save: SvSettings");
    StPlayerPrefs::SaveRecord(kKey, *this);
}

template <class T>
void SvSettings::Change(T& field, T value, Engine::Notification<T>& notification) {
    if (field == value) return;
    field = value;
    // Listeners see the field already changed but not yet saved.
    notification.Raise(value);
    Save();
}

void SvSettings::SetMusic(float value) {
    Change(music, value, onMusic);
}
void SvSettings::SetEffect(float value) {
    Change(effect, value, onEffect);
}
void SvSettings::SetControl(std::uint8_t value) {
    Change(control, value, onControl);
}
void SvSettings::SetLayout(std::uint8_t value) {
    Change(layout, value, onLayout);
}
void SvSettings::SetCamera(std::uint8_t value) {
    Change(camera, value, onCamera);
}

}  // namespace Quarn::Save
