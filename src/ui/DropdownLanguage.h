#pragma once
// The settings' language: one option per language offered, by its name. The game stays in
// English whatever the player picks, and the dropdown goes back to showing English, so that it
// never names a language the game is not in.
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Dropdown.h"

namespace Quarn::Tarnwick {

class DropdownLanguage : public Engine::Component {
public:
    Engine::Handle<Engine::Dropdown> dropdown;

    static constexpr const char* kEnglish = "ENGLISH";

    void Awake() override;
    void OnEnable() override { RefreshShownValue(); }
    void OnDestroy() override;

    void RefreshOptions();
    // The caption and the value follow the current language.
    void RefreshShownValue();
    void OnValueChanged(int value);

    static void Bind(Engine::TypeBuilder<DropdownLanguage>& type);
};

}  // namespace Quarn::Tarnwick
