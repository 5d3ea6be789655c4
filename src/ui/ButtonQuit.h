#pragma once
// The menu's quit: asks the publisher's activity to end the app ("Exit"), which ends the run
// cleanly.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class ButtonQuit : public Engine::Component {
public:
    void Quit();

    static void Bind(Engine::TypeBuilder<ButtonQuit>& type);
};

}  // namespace Quarn
