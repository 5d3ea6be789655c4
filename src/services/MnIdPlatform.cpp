/*
 * Fills a static key-to-id table from an XML text resource when the manager wakes, and answers
 * lookups from it. Register runs Initalize, so a lookup made before then finds an empty table.
 * Entries are taken in document order up to the first faulty one.
 */
#include "services/MnIdPlatform.h"

#include "engine/scene/Resources.h"
#include "engine/scene/Xml.h"
#include "services/InfoIdPlatform.h"

namespace Quarn {

namespace {
constexpr const char* kResource = "InfoIdPlatform";
}

// Callers can tell an unset key (empty text) from an unknown one (no value). The empty key is
// answered before the search, so an entry stored under it is not reached here.
std::optional<std::string> MnIdPlatform::GetIdPlatform(std::string_view key) {
    if (key.empty()) return std::string();
    auto it = infoIdPlatform.find(key);
    if (it == infoIdPlatform.end()) return std::nullopt;
    return it->second;
}

void MnIdPlatform::Initalize() {
    // Cleared first, so a failed reload leaves an empty table rather than old ids.
    infoIdPlatform = {};
    const std::optional<std::string> text = Engine::Resources::LoadText(kResource);
    if (!text) {
        Engine::Debug::LogError(
            "MnIdPlatform: the resource InfoIdPlatform is missing or unreadable: every platform id "
            "is empty");
        return;
    }
    const auto doc = Engine::XmlDocument::Parse(*text, kResource);
    if (!doc) {
        Engine::Debug::LogError(
            "MnIdPlatform: the resource InfoIdPlatform is not well-formed: every platform id is "
            "empty");
        return;
    }
    int position = 0;
    for (const Engine::XmlElement& e : doc->ElementsByTagName("InfoIdPlatform")) {
        ++position;
        const Engine::XmlElement key = e.FirstChild("key");
        const Engine::XmlElement value = e.FirstChild("idAndroid");
        const char* fault = !key ? "has no key" : !value ? "has no idAndroid" : nullptr;
        Info::InfoIdPlatform entry{key ? key.Text() : "", value ? value.Text() : "", ""};
        // Checked beforehand because emplace would silently ignore a repeated key. Keys A, B, A, C
        // leave only A and B in the table.
        if (!fault && infoIdPlatform.contains(entry.key)) fault = "repeats a key";
        // The entries before a bad one stay; the rest are left out.
        if (fault) {
            Engine::Debug::LogError("MnIdPlatform: entry " + std::to_string(position) +
                                    " of InfoIdPlatform " + fault +
                                    ": it and the entries after it are left out");
            return;
        }
        infoIdPlatform.emplace(std::move(entry.key), entry.idPlatform());
    }
}

void MnIdPlatform::Register() {
    Singleton::Register();
    Initalize();
}

namespace {
const Engine::Registered<MnIdPlatform> registered("MnIdPlatform");
}

}  // namespace Quarn
