#pragma once
// The typed event hooks: each passes its one argument to the calls that take it, unless a call
// carries a fixed argument of its own.
#include <memory>
#include <string>

#include "engine/image/Sprite.h"
#include "engine/math/Math.h"
#include "engine/reflect/EventHook.h"

namespace Quarn {
using Engine::EventHook;
}

namespace Quarn::xEvent {

using EventBool = Engine::BasicHook<bool>;
using EventFloat = Engine::BasicHook<float>;
using EventInt = Engine::BasicHook<int>;
using EventObject = Engine::BasicHook<Engine::Handle<Engine::Object>>;
using EventSprite = Engine::BasicHook<std::shared_ptr<Engine::Sprite>>;
using EventString = Engine::BasicHook<std::string>;
using EventVector2 = Engine::BasicHook<Engine::Vector2>;
using EventVector3 = Engine::BasicHook<Engine::Vector3>;
using EventVector4 = Engine::BasicHook<Engine::Vector4>;

}  // namespace Quarn::xEvent
