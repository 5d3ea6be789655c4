/*
 * Turns key and pad presses into clicks on buttons. Start resolves each binding's names into two
 * index lists that run parallel to keys; Update polls those lists and passes a press to Click,
 * which builds a pointer event and calls the button's click handlers. The lists are not rebuilt
 * when keys changes, so Start has to run again after such a change.
 */
#include "game/HudKeys.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<HudKeys> registered("HudKeys");

int Resolve(const std::string& name, const HudKeys::Binding& binding, const char* kind) {
    if (name.empty()) return -1;  // left unbound on purpose
    if (auto index = Engine::Input::KeyIndex(name)) return *index;
    const Engine::GameObject* button = binding.button.Get();
    Engine::Debug::LogError(std::string("HudKeys: unknown ") + kind + " \"" + name + "\" for " +
                            (button ? button->name : std::string("no button")));
    return -1;
}
}  // namespace

void HudKeys::Start() {
    // Without clearing, a second Start would append another set and the lists would no longer
    // match keys by place.
    keyIndex_.clear();
    padIndex_.clear();
    for (const Binding& b : keys) {
        keyIndex_.push_back(Resolve(b.key, b, "key"));
        padIndex_.push_back(Resolve(b.pad, b, "pad button"));
    }
}

void HudKeys::Update() {
    for (std::size_t i = 0; i < keyIndex_.size(); ++i) {
        // One test covers both devices, so key and pad button pressed in the same frame click
        // once; an index of -1 is not polled.
        const bool pressed = (keyIndex_[i] >= 0 && Engine::Input::GetKeyDown(keyIndex_[i])) ||
                             (padIndex_[i] >= 0 && Engine::Input::GetKeyDown(padIndex_[i]));
        if (pressed) Click(keys[i].button.Get());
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
        // A component switched off is left out, as judged before the first handler runs.
        if (!component->enabled()) continue;
        if (auto* h = dynamic_cast<Engine::IPointerClickHandler*>(component.get()))
            handlers.push_back(h);
    }
    for (Engine::IPointerClickHandler* h : handlers) h->OnPointerClick(data);
    // True means that the button was active, even if no component on it handled the click.
    return true;
}

void HudKeys::Binding::Bind(Engine::TypeBuilder<Binding>& type) {
    type.Field("key", &Binding::key).Field("pad", &Binding::pad).Field("button", &Binding::button);
}

void HudKeys::Bind(Engine::TypeBuilder<HudKeys>& type) {
    type.Field("keys", &HudKeys::keys);
}

}  // namespace Quarn::Tarnwick
