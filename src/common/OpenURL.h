#pragma once
// Opens a link (a browser, the store or another app by its scheme). Links may come from remote
// documents; the engine refuses the ones it must not open.
#include <string>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class OpenURL : public Engine::Component {
public:
    std::string url;

    void Open() { Open(url); }
    void Open(const std::string& value);
    static void Bind(Engine::TypeBuilder<OpenURL>& type);
};

}  // namespace Quarn
