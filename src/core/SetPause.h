#pragma once
// Lets scene hooks pause and resume the game clock (pause buttons, menus).
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tool {

class SetPause : public Engine::Component {
public:
    void Set(bool value);

    static void Bind(Engine::TypeBuilder<SetPause>& type);
};

}  // namespace Quarn::Tool
