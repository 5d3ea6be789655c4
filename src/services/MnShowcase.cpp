/*
 * Downloads the showcase, turns its XML into a static list and fills tiles from it. Register looks
 * up the address, and Fetch waits for the download and passes the text to Apply, which builds the
 * list, sets isLoad and raises onLoad. OnShowcaseLoad passes that event on, and
 * InfoShowcase::Setup copies one entry into a tile and starts its picture downloads. Setup does
 * not wait for the list, so it has to run after the list is filled.
 */
#include "services/MnShowcase.h"

#include "engine/image/Sprite.h"
#include "engine/net/Download.h"
#include "engine/platform/Application.h"
#include "engine/scene/Xml.h"
#include "services/MnIdPlatform.h"

namespace Quarn {

void MnShowcase::Register() {
    Singleton::Register();
    keyValue = MnIdPlatform::GetIdPlatform(key).value_or("");
    StartRoutine(Fetch());
}

Engine::Routine MnShowcase::Fetch() {
    if (keyValue.empty()) {
        Engine::Debug::Log("MnShowcase: the id table names no showcase");
        co_return;
    }
    auto document = Engine::Download::Get(keyValue);
    co_await Engine::WaitForDownload(document);
    if (!document->error().empty()) {
        Engine::Debug::LogError(document->error());
    } else {
        Apply(document->text());
    }
    document.reset();
    co_await Engine::NextFrame{};
}

void MnShowcase::Apply(std::string_view text) {
    const auto doc = Engine::XmlDocument::Parse(text, "the showcase");
    if (!doc) return;
    int position = 0;
    for (const Engine::XmlElement& info : doc->ElementsByTagName("Info")) {
        ++position;
        // Collected on its own and moved into the list only when complete, so a fault half way
        // through leaves no partial entry. A repeated field name keeps its last value.
        Entry entry;
        for (const pugi::xml_node& child : info) {
            if (child.type() != pugi::node_element) {
                Engine::Debug::LogWarning("MnShowcase: entry " + std::to_string(position) +
                                          " holds text outside its fields; the list ends there");
                return;
            }
            entry[child.name()] = Engine::XmlElement(child).Text();
        }
        if (!entry.contains("key")) {
            Engine::Debug::LogWarning("MnShowcase: entry " + std::to_string(position) +
                                      " has no key; the list ends there");
            return;
        }
        list.push_back(std::move(entry));
    }
    const std::string self = Engine::Application::Identifier();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // at() finds the key because the loop above rejects entries without one. erase()
        // invalidates `it`, so the search has to stop there; only the first matching entry is
        // removed.
        if (it->at("key") == self) {
            list.erase(it);
            break;
        }
    }
    // Set before the raise, so code run by onLoad already finds isLoad true. The early returns
    // above leave it unchanged.
    isLoad = true;
    onLoad.Raise();
}

void MnShowcase::Bind(Engine::TypeBuilder<MnShowcase>& type) {
    type.Field("key", &MnShowcase::key);
}

void WwwLoadSprite::Load(const std::string& value) {
    StartRoutine(LoadRoutine(value));
}

// Takes the address by value: the routine can outlive the caller's string, and a reference could
// dangle once it waits. An empty address ends it without an event.
Engine::Routine WwwLoadSprite::LoadRoutine(std::string value) {
    if (value.empty()) co_return;
    auto picture = Engine::Download::Get(std::move(value));
    co_await Engine::WaitForDownload(picture);
    if (picture->error().empty()) {
        // A response that is no picture gives no sprite.
        if (auto texture = picture->texture()) {
            const Engine::Rect whole{0, 0, static_cast<float>(texture->width()),
                                     static_cast<float>(texture->height())};
            auto sprite = Engine::Sprite::Create(texture, whole, {0.5f, 0.5f});
            eventSprite.Raise(sprite);
        } else {
            Engine::Debug::LogWarning("WwwLoadSprite: " + picture->url() + " is not a picture");
        }
    }
    picture.reset();
    co_await Engine::NextFrame{};
}

// The two overloads of Load are bound under two names: "Load" uses the url field, "LoadValue"
// takes the address from the caller.
void WwwLoadSprite::Bind(Engine::TypeBuilder<WwwLoadSprite>& type) {
    type.Field("url", &WwwLoadSprite::url)
        .Field("eventSprite", &WwwLoadSprite::eventSprite)
        .Method("Load", static_cast<void (WwwLoadSprite::*)()>(&WwwLoadSprite::Load))
        .Method("LoadValue",
                static_cast<void (WwwLoadSprite::*)(const std::string&)>(&WwwLoadSprite::Load));
}

namespace Tool::EventEngine {

void OnShowcaseLoad::Relay() {
    if (!MnShowcase::list.empty()) onCondition.Raise();
}

void OnShowcaseLoad::Register(bool value) {
    Follow(MnShowcase::onLoad, value, [this] { Relay(); });
    // A showcase that loaded before this registration has raised onLoad already, so it is relayed
    // here instead.
    if (value && MnShowcase::isLoad) Relay();
}

void OnShowcaseLoad::Bind(Engine::TypeBuilder<OnShowcaseLoad>& type) {
    type.Base<OnEventBase>().Field("onCondition", &OnShowcaseLoad::onCondition);
}

}  // namespace Tool::EventEngine

namespace Tarnwick {

void InfoShowcase::Setup() {
    // Also covers a list that has not arrived yet: with no entries, even index 0 leaves the tile
    // as it is.
    if (index >= MnShowcase::list.size()) return;
    const MnShowcase::Entry& entry = MnShowcase::list[index];
    // A field the entry lacks stops the setup there.
    auto name = entry.find("textName");
    if (name == entry.end()) return;
    if (textName) textName->SetText(name->second);
    auto link = entry.find("url");
    if (link == entry.end()) return;
    if (openURL) openURL->url = link->second;
    // Slots and fields pair up by number: three slots read image0, image1 and image2. If image1 is
    // missing, image2 is not loaded either, though image0 has already been started.
    for (int i = 0; i < loadSprite.Length(); ++i) {
        auto image = entry.find("image" + std::to_string(i));
        if (image == entry.end()) return;
        if (loadSprite[i]) loadSprite[i]->Load(image->second);
    }
}

void InfoShowcase::Bind(Engine::TypeBuilder<InfoShowcase>& type) {
    type.Field("index", &InfoShowcase::index)
        .Field("textName", &InfoShowcase::textName)
        .Field("openURL", &InfoShowcase::openURL)
        .Field("loadSprite", &InfoShowcase::loadSprite)
        .Method("Setup", &InfoShowcase::Setup);
}

}  // namespace Tarnwick

namespace {
const Engine::Registered<MnShowcase> registered("MnShowcase");
const Engine::Registered<WwwLoadSprite> loadSprite("WwwLoadSprite");
const Engine::Registered<Tool::EventEngine::OnShowcaseLoad> relay("OnShowcaseLoad");
const Engine::Registered<Tarnwick::InfoShowcase> tile("InfoShowcase");
}  // namespace

}  // namespace Quarn
