#pragma once
// The debug overlay: while enabled, it shows the frame rate and a rolling text of the log's
// lines, filtered by kind, so that every line of the game can be read on the device. Where the
// game draws in a window, textFrame shows the last frame's draw calls and its time.
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/object/Handle.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"

namespace Quarn {

class MnDebug : public Singleton<MnDebug> {
public:
    Engine::Handle<Engine::GameObject> refUiDebug;
    Engine::Handle<Engine::Text> textDebug;
    Engine::Handle<Engine::Text> textFPS;
    Engine::Handle<Engine::Text> textFrame;
    bool trace = false;
    bool error = true;
    bool assert_ = true;  // "assert" in scene data
    bool warning = true;
    bool log = true;
    bool exception = true;

    // Appends a line to the registered overlay, if there is one.
    static void Log(std::string_view logString);

    // Subscribes to the log stream or unsubscribes, then logs "SetDebug: True" or "False".
    void Register(bool value);
    void HandleLog(std::string_view logString);
    void HandleLog(const std::string& logString, const std::string& stackTrace,
                   Engine::LogType kind);

    float curFPS() const { return curFPS_; }
    bool isRegistered() const { return isRegistered_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Bind(Engine::TypeBuilder<MnDebug>& type);

private:
    void Register() override;
    // The last frame's figures into textFrame.
    void ShowFrame();

    float curFPS_ = 0;
    float dt_ = 0;
    bool isRegistered_ = false;
    std::string shown_;  // the rolling text, kept to reuse its storage
};

}  // namespace Quarn
