/*
 * Registers the engine speed gauge under its type name.
 */
#include "game/PanelRPM.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<PanelRPM> registered("PanelRPM");
}

}  // namespace Quarn::Tarnwick
