#pragma once
// A marker holding the distance at which the world would be shifted back to its origin; it
// does nothing.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class SpaceOrigin : public Engine::Component {
public:
    float distance = 1000;
    static void Bind(Engine::TypeBuilder<SpaceOrigin>& type) {
        type.Field("distance", &SpaceOrigin::distance);
    }
};

}  // namespace Quarn
