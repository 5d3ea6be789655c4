#pragma once
// The settings' reset button: it asks first in the popup window, and on acceptance stores the
// reset request, flushes the preference store and ends the app. The wipe itself happens at the
// next start, before anything is loaded (see MnSave).
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tool::Button {

class ButtonReset : public Engine::Component {
public:
    // Shows the popup window with "Warning" and "AllDataWillBeDeleted", accepting to OnAccept.
    void TryReset();
    void OnAccept() { StoreAndExit(); }

    static void Bind(Engine::TypeBuilder<ButtonReset>& type);

private:
    static void StoreAndExit();
};

}  // namespace Quarn::Tool::Button
