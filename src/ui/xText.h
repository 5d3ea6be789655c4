#pragma once
// A text widget that scene events set: a relay's text (the player's cash, say) goes straight
// into the widget on the same object, between a fixed front and end.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"

namespace Quarn {

class xText : public Engine::Component {
public:
    std::string front;
    std::string end;

    void Awake() override;
    void SetText(const std::string& value);

    static void Bind(Engine::TypeBuilder<xText>& type);

private:
    Engine::Handle<Engine::Text> text_;
};

}  // namespace Quarn
