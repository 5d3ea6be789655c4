#pragma once
// Lets scene hooks change the engine's global time scale (slow motion, freezing the world).
// The game clock's own pause state is left alone.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tool {

class TimeScale : public Engine::Component {
public:
    void Set(float value);

    static void Bind(Engine::TypeBuilder<TimeScale>& type);
};

}  // namespace Quarn::Tool
