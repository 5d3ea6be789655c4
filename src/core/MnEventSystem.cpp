/*
 * Registers the component by name; its behaviour comes from Singleton.
 */
#include "core/MnEventSystem.h"

#include "engine/reflect/Reflection.h"

namespace Quarn {
namespace {
const Engine::Registered<MnEventSystem> registered("MnEventSystem");
}
}  // namespace Quarn
