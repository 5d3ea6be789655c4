#include "game/HudKeys.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<HudKeys> registered("HudKeys");

const char* const kNames[] = {"light", "seatbelt", "signalLeft", "signalRight",
                              "siren", "camera",   "pause"};

int Resolve(const std::string& name, const char* binding, const char* kind) {
    if (name.empty()) return -1;  // left unbound on purpose
    if (auto index = Engine::Input::KeyIndex(name)) return *index;
    Engine::Debug::LogError(std::string("HudKeys: unknown ") + kind + " \"" + name + "\" for " +
                            binding);
    return -1;
}
}  // namespace

HudKeys::Binding* HudKeys::BindingAt(int index) {
    Binding* all[kBindings] = {&light, &seatbelt, &signalLeft, &signalRight,
                               &siren, &camera,   &pause};
    return all[index];
}

void HudKeys::Start() {
    for (int i = 0; i < kBindings; ++i) {
        const Binding& b = *BindingAt(i);
        keyIndex_[i] = Resolve(b.key, kNames[i], "key");
        padIndex_[i] = Resolve(b.pad, kNames[i], "pad button");
    }
}

void HudKeys::Update() {
    for (int i = 0; i < kBindings; ++i) {
        const bool pressed = (keyIndex_[i] >= 0 && Engine::Input::GetKeyDown(keyIndex_[i])) ||
                             (padIndex_[i] >= 0 && Engine::Input::GetKeyDown(padIndex_[i]));
        if (pressed) Click(BindingAt(i)->button.Get());
    }
}

bool HudKeys::Click(Engine::GameObject* button) {
    if (!button || !button->activeInHierarchy()) return false;
    Engine::PointerEventData data;
    data.pointerCurrentRaycast = button;
    data.pointerPress = button;
    // The handlers may add or remove components: collect them first.
    std::vector<Engine::IPointerClickHandler*> handlers;
    for (const auto& component : button->Components()) {
        if (!component->enabled()) continue;
        if (auto* h = dynamic_cast<Engine::IPointerClickHandler*>(component.get()))
            handlers.push_back(h);
    }
    for (Engine::IPointerClickHandler* h : handlers) h->OnPointerClick(data);
    return true;
}

void HudKeys::Binding::Bind(Engine::TypeBuilder<Binding>& type) {
    type.Field("key", &Binding::key).Field("pad", &Binding::pad).Field("button", &Binding::button);
}

void HudKeys::Bind(Engine::TypeBuilder<HudKeys>& type) {
    type.Field("light", &HudKeys::light)
        .Field("seatbelt", &HudKeys::seatbelt)
        .Field("signalLeft", &HudKeys::signalLeft)
        .Field("signalRight", &HudKeys::signalRight)
        .Field("siren", &HudKeys::siren)
        .Field("camera", &HudKeys::camera)
        .Field("pause", &HudKeys::pause);
}

}  // namespace Quarn::Tarnwick
