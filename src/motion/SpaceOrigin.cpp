/*
 * Registers SpaceOrigin under its name; its one field is bound inline.
 */
#include "motion/SpaceOrigin.h"

namespace Quarn {

namespace {
const Engine::Registered<SpaceOrigin> registered("SpaceOrigin");
}

}  // namespace Quarn
