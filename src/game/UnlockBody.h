#pragma once
// Gives the player a vehicle body.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class UnlockBody : public Engine::Component {
public:
    // Marks body `id` owned and saves its record; an id without a record is an error line.
    void Unlock(int id);

    static void Bind(Engine::TypeBuilder<UnlockBody>& type);
};

}  // namespace Quarn
