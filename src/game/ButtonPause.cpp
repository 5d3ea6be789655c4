#include "game/ButtonPause.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonPause> registered("ButtonPause");
}

// Pausing is the clock's pause components' work, wired to the same button in the scene.
void ButtonPause::OnPointerClick(const Engine::PointerEventData& /*data*/) {}

void ButtonPause::Bind(Engine::TypeBuilder<ButtonPause>& /*type*/) {}

}  // namespace Quarn::Tarnwick
