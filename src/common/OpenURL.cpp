#include "common/OpenURL.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace Quarn {

void OpenURL::Open(const std::string& value) {
    // Checked before it is logged: a link from a remote document could otherwise write a line
    // of its own into the log. A refused one is shown, escaped, in the refusal's warning alone.
    if (!Engine::Application::URLFault(value)) Engine::Debug::Log("OpenURL: " + value);
    Engine::Application::OpenURL(value);
}

void OpenURL::Bind(Engine::TypeBuilder<OpenURL>& type) {
    type.Field("url", &OpenURL::url)
        .Method("Open", static_cast<void (OpenURL::*)()>(&OpenURL::Open))
        .Method("OpenValue", static_cast<void (OpenURL::*)(const std::string&)>(&OpenURL::Open));
}

namespace {
const Engine::Registered<OpenURL> registered("OpenURL");
}

}  // namespace Quarn
