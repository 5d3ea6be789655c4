/*
 * Ties a dropdown to one byte of the settings record, in both directions. Refresh reads the byte
 * through Stored and puts it on the widget; a player's choice arrives at OnValueChanged, which
 * checks it and hands it to Store. The derived classes supply that pair of accessors for their own
 * byte and share the rest. Awake has to find the dropdown first, since both directions stop
 * without it.
 */
#include "ui/DropdownSetting.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "save/MnSave.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<DropdownSetting> registeredBase("DropdownSetting");
const Engine::Registered<DropdownControl> registeredControl("DropdownControl");
const Engine::Registered<DropdownLayout> registeredLayout("DropdownLayout");
const Engine::Registered<DropdownCamera> registeredCamera("DropdownCamera");

// Null while there is no MnSave, so callers ask again on each use and test the result.
Save::SvSettings* Settings() {
    return MnSave::ins ? &MnSave::ins->settings : nullptr;
}

int OptionCount(const Engine::Dropdown& d) {
    return static_cast<int>(d.options().size());
}
}  // namespace

void DropdownSetting::Awake() {
    dropdown = gameObject().GetComponent<Engine::Dropdown>();
    if (!dropdown) {
        Engine::Debug::LogError(Type().name + " on \"" + gameObject().name + "\": no Dropdown");
        return;
    }
    dropdown->onValueChanged.AddListener(this, &DropdownSetting::OnValueChanged);
}

void DropdownSetting::OnDestroy() {
    // Takes off the same object and method that Awake added, so the event cannot call a destroyed
    // component.
    if (dropdown) dropdown->onValueChanged.RemoveListener(this, &DropdownSetting::OnValueChanged);
}

void DropdownSetting::Refresh() {
    std::uint8_t value = 0;
    if (!dropdown || !Stored(value)) return;
    // With 3 options, 0 to 2 pass; a stored 3 stops here and stays in the record.
    if (value >= OptionCount(*dropdown)) {
        Engine::Debug::LogWarning(Type().name + ": the stored value " + std::to_string(value) +
                                  " is not one of its " + std::to_string(OptionCount(*dropdown)) +
                                  " options; not shown");
        return;
    }
    // Showing the stored value must not raise onValueChanged, or it would come back as a choice
    // and be stored again.
    dropdown->SetValueWithoutNotify(value);
    dropdown->RefreshShownValue();
}

void DropdownSetting::OnValueChanged(int value) {
    // The 255 bound matters only for lists of more than 256 options: there 256 would pass the
    // count test and the cast below would make it 0.
    if (!dropdown || value < 0 || value >= OptionCount(*dropdown) || value > 255) {
        Engine::Debug::LogWarning(Type().name + ": the choice " + std::to_string(value) +
                                  " is not one of its options; not stored");
        return;
    }
    Store(static_cast<std::uint8_t>(value));
}

void DropdownSetting::Bind(Engine::TypeBuilder<DropdownSetting>& type) {
    type.Method("Refresh", &DropdownSetting::Refresh)
        .Method("OnValueChanged", &DropdownSetting::OnValueChanged);
}

// Without a record, value is left untouched and false makes Refresh stop before using it.
bool DropdownControl::Stored(std::uint8_t& value) const {
    if (const Save::SvSettings* s = Settings()) value = s->Control();
    return Settings() != nullptr;
}
void DropdownControl::Store(std::uint8_t value) {
    if (Save::SvSettings* s = Settings()) s->SetControl(value);
}

bool DropdownLayout::Stored(std::uint8_t& value) const {
    if (const Save::SvSettings* s = Settings()) value = s->Layout();
    return Settings() != nullptr;
}
void DropdownLayout::Store(std::uint8_t value) {
    if (Save::SvSettings* s = Settings()) s->SetLayout(value);
}

bool DropdownCamera::Stored(std::uint8_t& value) const {
    if (const Save::SvSettings* s = Settings()) value = s->Camera();
    return Settings() != nullptr;
}
void DropdownCamera::Store(std::uint8_t value) {
    if (Save::SvSettings* s = Settings()) s->SetCamera(value);
}

}  // namespace Quarn::Tarnwick
