#pragma once
// The settings' graphics quality: option n is the quality level n. It shows the quality
// manager's level whenever it is enabled, and follows the manager's changes (automatic ones
// included) while it lives; a choice goes to the manager, which asks before a level above the
// automatic one.
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Dropdown.h"

namespace Quarn::Tarnwick {

class DropdownQuality : public Engine::Component {
public:
    Engine::Handle<Engine::Dropdown> dropdown;

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Start() override;
    void OnDestroy() override;

    void Refresh();
    void OnValueChanged(int value);

    static void Bind(Engine::TypeBuilder<DropdownQuality>& type);

private:
    bool subscribed_ = false;
};

}  // namespace Quarn::Tarnwick
