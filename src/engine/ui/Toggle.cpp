/*
 * Keeps an on/off value, its graphic and its group in step. Clicks and the setters meet in Set,
 * which stores the value, updates the graphic, lets the group turn the others off and raises the
 * event last. A toggle joins its group's list when enabled and leaves it when disabled, so
 * exclusivity covers enabled toggles.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace Quarn::Engine {

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

void ToggleGroup::Add(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end())
        toggles_.push_back(&toggle);
}

void ToggleGroup::Remove(Toggle& toggle) {
    auto at = std::find(toggles_.begin(), toggles_.end(), &toggle);
    if (at != toggles_.end()) toggles_.erase(at);
}

// Turning another off goes through Set with false, which does not come back here, so the exclusion
// does not recurse by itself. With A on and B clicked, A raises false before B raises true.
void ToggleGroup::TurnedOn(const Toggle& toggle) {
    // By index: a listener of one toggle may enable or disable others.
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        if (toggles_[i] != &toggle) toggles_[i]->SetIsOn(false);
    }
}

void ToggleGroup::Bind(TypeBuilder<ToggleGroup>& type) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn_) return;
    isOn_ = value;
    ShowGraphic();
    if (value && isActiveAndEnabled())
        if (ToggleGroup* g = group_.Get()) g->TurnedOn(*this);
    if (notify) onValueChanged.Raise(value);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetGraphic(Graphic* value) {
    graphic_ = value;
    ShowGraphic();
}

// The value starts as true without passing through Set, so the graphic needs this first sync.
void Toggle::Awake() {
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (ToggleGroup* old = group_.Get()) old->Remove(*this);
    group_ = value;
    if (value && isActiveAndEnabled()) {
        value->Add(*this);
        if (isOn_) value->TurnedOn(*this);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onPress.Raise(*this);
    ToggleGroup* g = group_.Get();
    if (isOn_ && g && !g->allowSwitchOff()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) {
        g->Add(*this);
        // Of two toggles that are both on, the one enabled later stays on and turns the other off.
        if (isOn_) g->TurnedOn(*this);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->Remove(*this);
}

void Toggle::Bind(TypeBuilder<Toggle>& type) {
    type.Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("group", &Toggle::group_)
        .Field("graphic", &Toggle::graphic_)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

namespace {
const Registered<ToggleGroup> registeredGroup("ToggleGroup");
const Registered<Toggle> registered("Toggle");
}  // namespace

}  // namespace Quarn::Engine
