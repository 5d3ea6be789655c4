/*
 * Links a dropdown and MnQuality in both directions: a choice goes out through OnValueChanged to
 * SetValue, and the manager's level comes back through onRefresh to Refresh.
 */
#include "ui/DropdownQuality.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "services/MnQuality.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<DropdownQuality> registered("DropdownQuality");
}

void DropdownQuality::Awake() {
    dropdown = gameObject().GetComponent<Engine::Dropdown>();
    if (!dropdown) {
        Engine::Debug::LogError("DropdownQuality on \"" + gameObject().name + "\": no Dropdown");
        return;
    }
    dropdown->onValueChanged.AddListener(this, &DropdownQuality::OnValueChanged);
}

void DropdownQuality::Start() {
    MnQuality::onRefresh.Add(this, &DropdownQuality::Refresh);
    subscribed_ = true;
}

void DropdownQuality::OnDestroy() {
    // Start may not have run by the time the object is destroyed, so the flag tells whether there
    // is a subscription to remove.
    if (subscribed_) MnQuality::onRefresh.Remove(this, &DropdownQuality::Refresh);
    if (dropdown) dropdown->onValueChanged.RemoveListener(this, &DropdownQuality::OnValueChanged);
}

void DropdownQuality::Refresh() {
    if (!dropdown) return;
    const int value = MnQuality::ins->valueCurrent;
    // A level without an option leaves the shown choice alone: with three options, 0 to 2 are
    // shown and 3 is ignored.
    if (value < 0 || value >= static_cast<int>(dropdown->options().size())) return;
    // Set without notifying, so the manager's own level is not sent back to it as a player's
    // choice.
    dropdown->SetValueWithoutNotify(value);
}

void DropdownQuality::OnValueChanged(int value) {
    // The method is also bound by name, so the value need not come from the dropdown and is
    // checked before it reaches the manager.
    if (!dropdown || value < 0 || value >= static_cast<int>(dropdown->options().size())) {
        Engine::Debug::LogWarning("DropdownQuality: the choice " + std::to_string(value) +
                                  " is not one of its options; not applied");
        return;
    }
    MnQuality::ins->SetValue(value);
}

void DropdownQuality::Bind(Engine::TypeBuilder<DropdownQuality>& type) {
    type.Method("Refresh", &DropdownQuality::Refresh)
        .Method("OnValueChanged", &DropdownQuality::OnValueChanged);
}

}  // namespace Quarn::Tarnwick
