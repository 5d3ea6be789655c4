#include "ui/xText.h"

#include "engine/object/GameObject.h"

namespace Quarn {

namespace {
const Engine::Registered<xText> registered("xText");
}

void xText::Awake() {
    text_ = gameObject().GetComponent<Engine::Text>();
}

void xText::SetText(const std::string& value) {
    // A relay may raise its value in its own creation step, before this one's.
    if (!text_) text_ = gameObject().GetComponent<Engine::Text>();
    if (Engine::Text* t = text_.Get()) t->SetText(front + value + end);
}

void xText::Bind(Engine::TypeBuilder<xText>& type) {
    type.Field("front", &xText::front).Field("end", &xText::end).Method("SetText", &xText::SetText);
}

}  // namespace Quarn
