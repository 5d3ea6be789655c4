#pragma once
// A translated text with placeholders: the text widget on its object shows `front`, the
// translation of `key` formatted with `args` ("{0}", "{1,5}", "{2:00}"), then `end`, and is
// built again whenever the language changes. A format that cannot be expanded shows as it
// stands, with one warning each time the text is built.
#include <string>

#include "common/Array.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"

namespace Quarn {

class FormatText : public Engine::Component {
public:
    std::string key;
    std::string front;
    std::string end;
    Array<std::string> args;

    void Refresh();

    void Awake() override;
    void Start() override { Refresh(); }
    void OnDestroy() override;
    static void Bind(Engine::TypeBuilder<FormatText>& type);

private:
    Engine::Handle<Engine::Text> text_;
};

}  // namespace Quarn
