#pragma once
// The keys and pads that navigate the UI (UiNavigation), read from the engine's input: the
// arrows, the pads' d-pad and left stick; Enter, the keypad's Enter and the pad's A; Escape and
// the pad's B; the mouse wheel. Installed for every run when the program starts.
#include "engine/ui/UiNavigation.h"

namespace Quarn::Tarnwick {

Engine::NavigationInput ReadNavigationKeys();

}  // namespace Quarn::Tarnwick
