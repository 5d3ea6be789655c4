/*
 * Binds the sound effects object to its field name and registers the class.
 */
#include "game/MnProject.h"

namespace Quarn::Tarnwick {

void MnProject::Bind(Engine::TypeBuilder<MnProject>& type) {
    type.Field("audioSourceEffect", &MnProject::audioSourceEffect);
}

namespace {
const Engine::Registered<MnProject> registered("MnProject");
}

}  // namespace Quarn::Tarnwick
