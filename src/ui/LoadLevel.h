#pragma once
// Scene controls that load a level through the level loader, behind the loading screen.
#include <string>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class LoadLevel : public Engine::Component {
public:
    void Awake() override;
    void Load(int level);
    void Load(const std::string& level);
    static void Bind(Engine::TypeBuilder<LoadLevel>& type);
};

}  // namespace Quarn
