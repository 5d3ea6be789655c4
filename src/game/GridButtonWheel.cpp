/*
 * Registers the wheel grid by name; its behaviour is inherited from GridButtonPart.
 */
#include "game/GridButtonWheel.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<GridButtonWheel> registered("GridButtonWheel");
}

}  // namespace Quarn::Tarnwick
