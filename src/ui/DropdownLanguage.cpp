/*
 * Fills a dropdown with the names of the enabled languages and holds Translations on kEnglish.
 * Awake sets the language, finds the dropdown, listens to it and builds the options; after that,
 * enabling the component or choosing an option runs RefreshShownValue, which makes the display
 * follow Translations.
 */
#include "ui/DropdownLanguage.h"

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "localization/Translations.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<DropdownLanguage> registered("DropdownLanguage");
using Localization::Translations;
}  // namespace

void DropdownLanguage::Awake() {
    Translations::SetCurrentLanguage(kEnglish);
    dropdown = gameObject().GetComponent<Engine::Dropdown>();
    if (!dropdown) {
        Engine::Debug::LogError("DropdownLanguage on \"" + gameObject().name + "\": no Dropdown");
        return;
    }
    dropdown->onValueChanged.AddListener(this, &DropdownLanguage::OnValueChanged);
    RefreshOptions();
}

void DropdownLanguage::OnDestroy() {
    if (dropdown) dropdown->onValueChanged.RemoveListener(this, &DropdownLanguage::OnValueChanged);
}

void DropdownLanguage::RefreshOptions() {
    if (!dropdown) return;
    dropdown->ClearOptions();
    std::vector<std::string> names;
    for (const Localization::Language& l : Translations::Languages()) {
        // Disabled languages are skipped, so an option's index is not its index in Languages():
        // with the second of three disabled, the third becomes option 1. RefreshShownValue
        // therefore searches by name.
        if (!l.disabled) names.push_back(l.name);
    }
    dropdown->AddOptions(names);
}

void DropdownLanguage::RefreshShownValue() {
    if (!dropdown) return;
    const std::string& current = Translations::CurrentLanguage();
    // The caption is set before the search, so it is updated even when no option bears the current
    // name; the value then stays as it was.
    if (Engine::Text* caption = dropdown->captionText()) caption->SetText(current);
    const auto& options = dropdown->options();
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].text != current) continue;
        // A notifying set could call OnValueChanged, which calls this method again.
        dropdown->SetValueWithoutNotify(static_cast<int>(i));
        dropdown->RefreshShownValue();
        return;
    }
}

void DropdownLanguage::OnValueChanged(int /*value*/) {
    Engine::Debug::Log(
        "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
        "\xEF\xBF\xBD\xEF\xBF\xBD");
    Translations::SetCurrentLanguage(kEnglish);
    RefreshShownValue();
}

void DropdownLanguage::Bind(Engine::TypeBuilder<DropdownLanguage>& type) {
    type.Method("RefreshOptions", &DropdownLanguage::RefreshOptions)
        .Method("RefreshShownValue", &DropdownLanguage::RefreshShownValue)
        .Method("OnValueChanged", &DropdownLanguage::OnValueChanged);
}

}  // namespace Quarn::Tarnwick
