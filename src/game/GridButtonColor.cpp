/*
 * Registers the colour grid by name; its behaviour is inherited from GridButtonPart.
 */
#include "game/GridButtonColor.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<GridButtonColor> registered("GridButtonColor");
}

}  // namespace Quarn::Tarnwick
