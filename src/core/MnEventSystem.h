#pragma once
// Marks the scene object that carries the input event system: a second one (a level loaded
// over a kept one) removes its own object through the duplicate rule.
#include "core/Singleton.h"

namespace Quarn {

class MnEventSystem : public Singleton<MnEventSystem> {};

}  // namespace Quarn
