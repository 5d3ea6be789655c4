#pragma once
// Writes what the game's clock and managers do to the log stream, so that a headless run shows
// them at work: every interval notification with the frame number, the time since start (on
// the virtual clock in headless runs, else real time) and the game clock's step, every pause
// change, and any text a scene event hook hands to Say.
#include <string>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::App {

class HeadlessTrace : public Engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void Say(const std::string& text);
    static void Bind(Engine::TypeBuilder<HeadlessTrace>& type);

private:
    void OnInterval();
    void OnPause(bool paused);
};

}  // namespace Quarn::App
