#pragma once
// Reads the text resources under some resource folders ahead of their use, and says how many
// each held.
#include <string>

#include "common/Array.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class LoadResource : public Engine::Component {
public:
    Array<std::string> paths;
    void Work();
    static void Bind(Engine::TypeBuilder<LoadResource>& type);
};

}  // namespace Quarn
