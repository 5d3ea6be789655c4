#pragma once
// The engine's math vocabulary, also spoken by the game code in namespace Quarn.
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Quarn {
using Engine::Color;
using Engine::Quaternion;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;
namespace Mathf = Engine::Mathf;
}  // namespace Quarn
