#pragma once
// An on/off control. A click flips it while it is interactable and raises its value-changed
// event with the new value. Toggles of one group are exclusive: one turned on turns the others
// off, and unless the group allows switching off, a click on the one that is on leaves it on.
// Its graphic (the checkmark), when set, is drawn exactly while it is on.
#include <vector>

#include "engine/reflect/EventHook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Quarn::Engine {

class Toggle;

class ToggleGroup final : public Component {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }
    bool AnyTogglesOn() const;
    // The enabled toggles of the group, in the order they were enabled.
    const std::vector<Toggle*>& Toggles() const { return toggles_; }

    static void Bind(TypeBuilder<ToggleGroup>& type);

private:
    friend class Toggle;
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    void TurnedOn(const Toggle& toggle);

    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_;
};

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    BasicHook<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* value);
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* value);

    void OnPointerClick(const PointerEventData& data) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Bind(TypeBuilder<Toggle>& type);

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Handle<ToggleGroup> group_;
    Handle<Graphic> graphic_;
};

}  // namespace Quarn::Engine
