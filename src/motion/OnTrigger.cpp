/*
 * Registers OnTrigger under its name; its contact handlers are inline in the class.
 */
#include "motion/OnTrigger.h"

namespace Quarn {

namespace {
const Engine::Registered<OnTrigger> registered("OnTrigger");
}

}  // namespace Quarn
