/*
 * Registers the speed gauge under its type name.
 */
#include "game/PanelSpeed.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<PanelSpeed> registered("PanelSpeed");
}

}  // namespace Quarn::Tarnwick
