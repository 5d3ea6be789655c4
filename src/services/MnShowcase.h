#pragma once
// The cross-promotion showcase: a list of other apps, downloaded once as an XML document when
// the manager wakes ("Info" elements, each child element one field of an entry), without the
// entry of this app itself. Tiles show the entries; WwwLoadSprite loads their pictures.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Array.h"
#include "common/OpenURL.h"
#include "core/OnEventBase.h"
#include "core/Singleton.h"
#include "core/xEvent.h"
#include "engine/containers/Notification.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"
#include "engine/world/Routine.h"

namespace Quarn {

class MnShowcase : public Singleton<MnShowcase> {
public:
    using Entry = std::map<std::string, std::string>;

    std::string key = "MnShowcase";
    static inline std::vector<Entry> list;
    static inline bool isLoad = false;
    static inline Engine::Notification<> onLoad;

    // Appends the document's entries and announces the list; a document that cannot be read
    // to the end keeps the entries before the fault and announces nothing.
    static void Apply(std::string_view document);
    static void Bind(Engine::TypeBuilder<MnShowcase>& type);

protected:
    void Register() override;

private:
    Engine::Routine Fetch();
    std::string keyValue;
};

// Downloads a picture and hands it over as a sprite of the whole picture.
class WwwLoadSprite : public Engine::Component {
public:
    std::string url;
    xEvent::EventSprite eventSprite;

    void Load() { Load(url); }
    void Load(const std::string& value);
    static void Bind(Engine::TypeBuilder<WwwLoadSprite>& type);

private:
    Engine::Routine LoadRoutine(std::string value);
};

namespace Tool::EventEngine {

// Raises once a non-empty showcase has arrived (at once when it has already).
class OnShowcaseLoad : public OnEventBase {
public:
    EventHook onCondition;
    static void Bind(Engine::TypeBuilder<OnShowcaseLoad>& type);

protected:
    void Register(bool value) override;

private:
    void Relay();
};

}  // namespace Tool::EventEngine

namespace Tarnwick {

// A showcase tile: the name of entry `index`, its link and its pictures.
class InfoShowcase : public Engine::Component {
public:
    std::uint8_t index = 0;
    Engine::Handle<Engine::Text> textName;
    Engine::Handle<OpenURL> openURL;
    Array<Engine::Handle<WwwLoadSprite>> loadSprite;

    void Setup();
    static void Bind(Engine::TypeBuilder<InfoShowcase>& type);
};

}  // namespace Tarnwick

}  // namespace Quarn
