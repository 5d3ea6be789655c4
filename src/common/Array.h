#pragma once
// The game speaks of the engine's shared array as its own.
#include "engine/containers/Array.h"

namespace Quarn {
using Engine::Array;
}  // namespace Quarn
