/*
 * Changes a body's record in the save manager's asset and saves that record at once; without a
 * manager or a record it logs an error and changes nothing.
 */
#include "game/UnlockBody.h"

#include <string>

#include "engine/platform/Log.h"
#include "save/MnSave.h"

namespace Quarn {

namespace {
const Engine::Registered<UnlockBody> registered("UnlockBody");
}

void UnlockBody::Unlock(int id) {
    if (!MnSave::ins) {
        Engine::Debug::LogError("UnlockBody: no save manager (MnSave) to unlock body " +
                                std::to_string(id) + " in");
        return;
    }
    auto& bodies = MnSave::ins->asset.body;
    // The range tests must come before the indexing; an id within range can still have an empty
    // slot.
    if (id < 0 || id >= bodies.Length() || !bodies[id]) {
        Engine::Debug::LogError("UnlockBody: no body record of id " + std::to_string(id));
        return;
    }
    bodies[id]->owned = true;
    bodies[id]->Save();
}

void UnlockBody::Bind(Engine::TypeBuilder<UnlockBody>& type) {
    type.Method("Unlock", &UnlockBody::Unlock);
}

}  // namespace Quarn
