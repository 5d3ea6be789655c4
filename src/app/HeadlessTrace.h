#pragma once
// Writes what the game's clock and managers do to the log stream, so that a headless run shows
// them at work: every interval notification with the frame number, the time since start (on
// the virtual clock in headless runs, else real time) and the game clock's step, every pause
// change, any text a scene event hook hands to Say, and, from its frame step, every key pressed
// or released and every change of an axis's value.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::App {

class HeadlessTrace : public Engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Say(const std::string& text);
    static void Bind(Engine::TypeBuilder<HeadlessTrace>& type);

private:
    void OnInterval();
    void OnPause(bool paused);

    std::vector<float> axes_;  // the values last shown
};

}  // namespace Quarn::App
