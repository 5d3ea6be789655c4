/*
 * Rebuilds one text from its parts, first in Start and then at each onLocalize event, which it
 * listens to from Awake until OnDestroy.
 */
#include "ui/FormatText.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/text/CompositeFormat.h"
#include "services/MnLocalize.h"

namespace Quarn {

void FormatText::Awake() {
    text_ = gameObject().GetComponent<Engine::Text>();
    MnLocalize::onLocalize.Add(this, &FormatText::Refresh);
}

void FormatText::OnDestroy() {
    // Must match the Add in Awake, or the event would go on calling a destroyed component.
    MnLocalize::onLocalize.Remove(this, &FormatText::Refresh);
}

void FormatText::Refresh() {
    if (!text_) return;
    const std::string format = MnLocalize::Get(key);
    std::vector<Engine::FormatArgument> arguments;
    arguments.reserve(static_cast<std::size_t>(args.Length()));
    // The arguments are views into args, which stays unchanged until the formatting below is done.
    for (int i = 0; i < args.Length(); ++i) arguments.emplace_back(std::string_view(args[i]));
    std::string body;
    if (auto fault = Engine::FormatComposite(format, arguments, body)) {
        Engine::Debug::LogWarning("FormatText on \"" + gameObject().name + "\": " + *fault +
                                  " in \"" + format + "\"");
    }
    // Front and end are joined on after formatting, so braces in them are shown as they are.
    text_->SetText(front + body + end);
}

void FormatText::Bind(Engine::TypeBuilder<FormatText>& type) {
    type.Field("key", &FormatText::key)
        .Field("front", &FormatText::front)
        .Field("end", &FormatText::end)
        .Field("args", &FormatText::args)
        .Method("Refresh", &FormatText::Refresh);
}

namespace {
const Engine::Registered<FormatText> registered("FormatText");
}

}  // namespace Quarn
