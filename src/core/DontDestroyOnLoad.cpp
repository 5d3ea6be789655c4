/*
 * Asks the engine, as the component awakes, to keep its object; the flag is read only then, so
 * later changes do nothing.
 */
#include "core/DontDestroyOnLoad.h"

#include "engine/world/World.h"

namespace Quarn::Tool {

void DontDestroyOnLoad::Awake() {
    if (dontDestroy) Engine::DontDestroyOnLoad(gameObject());
}

void DontDestroyOnLoad::Bind(Engine::TypeBuilder<DontDestroyOnLoad>& type) {
    type.Field("dontDestroy", &DontDestroyOnLoad::dontDestroy);
}

namespace {
const Engine::Registered<DontDestroyOnLoad> registered("DontDestroyOnLoad");
}

}  // namespace Quarn::Tool
