#pragma once
// Keeps its scene object (the root it belongs to) and everything on it across level loads.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tool {

class DontDestroyOnLoad : public Engine::Component {
public:
    bool dontDestroy = true;

    void Awake() override;

    static void Bind(Engine::TypeBuilder<DontDestroyOnLoad>& type);
};

}  // namespace Quarn::Tool
