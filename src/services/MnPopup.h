#pragma once
// The game's one modal message window, with an accept button shown only when accepting does
// something, plus a bar and a mini popup. Callers set the callbacks, show, then set the texts;
// the scene's buttons call the On... operations and hide what they belong to.
//
// The callbacks belong to the process, not to a window: each runs at most once and is cleared
// before it runs, so every showing sets its own, and a callback may set those of a window it
// shows itself.
#include <functional>

#include "core/Singleton.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quarn {

class MnPopup : public Singleton<MnPopup> {
public:
    using Callback = std::function<void()>;

    Engine::Handle<Engine::GameObject> refWindow;
    Engine::Handle<Engine::GameObject> refWindowAccept;
    Engine::Handle<Engine::Text> textHeaderWindow;
    Engine::Handle<Engine::Text> textInfoWindow;
    Engine::Handle<Engine::Image> imageIconWindow;
    static inline Callback onAcceptWindow;
    static inline Callback onDeclineWindow;

    Engine::Handle<Engine::GameObject> refBar;
    Engine::Handle<Engine::Text> textHeaderBar;
    Engine::Handle<Engine::Image> imageIconBar;
    static inline Callback onAcceptBar;

    Engine::Handle<Engine::GameObject> refMini;
    Engine::Handle<Engine::Image> imageIconMini;
    static inline Callback onAcceptMini;

    // Shows the window, with its accept button when onAcceptWindow is set. A window that is
    // showing already is taken over by the new caller, with a warning.
    void ShowWindow();
    void OnAcceptWindow();
    // Runs onDeclineWindow if set; both window callbacks are cleared in any case.
    void OnDeclineWindow();
    void ShowBar();
    void OnAcceptBar();
    void ShowMini();
    void OnAcceptMini();

    static void Bind(Engine::TypeBuilder<MnPopup>& type);
};

}  // namespace Quarn
