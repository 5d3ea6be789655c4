#pragma once
// An advert group: the unit slots, the order in which they are tried, and the relays of the
// units' show, close and reward notifications. The order can be replaced once, at start, by a
// remote XML document (its URL in the id table under `key`): the first "DEFAULT" element's "v"
// children are the slot numbers. After every closed advert the group moves one place along its
// order and starts that unit's load.
#include <cstdint>
#include <string>
#include <vector>

#include "advertising/AdvertBase.h"
#include "engine/containers/Array.h"
#include "engine/containers/Notification.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/scene/Xml.h"
#include "engine/world/Routine.h"

namespace Quarn::Advert {

class xAdvert : public Engine::Component {
public:
    std::string key;
    Engine::Array<Engine::Handle<AdvertBase>> advert;
    std::vector<std::uint8_t> indexOrder;
    Engine::Notification<> onShow;
    Engine::Notification<> onClose;
    Engine::Notification<> onReward;
    // The order document's download gives up after this many real seconds (0 or less: the
    // download's own limits).
    float downloadTimeout = 30;

    // Shows the first loaded unit, from the current one on along the order; whether one showed.
    bool TryShow();
    // Loads, then shows, the unit in slot `id`; whether it showed.
    bool ShowSlot(int id);
    // The unit in that slot; null for an empty slot or one beyond the array.
    AdvertBase* Unit(int slot) const;

    void OnShow();
    void OnClose();
    void OnReward();

    void Start() override;
    void OnDestroy() override;

    int OrderCurrent() const { return orderCurrent; }
    int IndexCurrent() const { return indexCurrent; }
    int TryCount() const { return tryCount; }

    static void Bind(Engine::TypeBuilder<xAdvert>& type);

private:
    void LoadNext();
    void Register(bool value);
    Engine::Routine TryLoadXml();
    // Whether the document was read; a document without "DEFAULT" is, and changes nothing.
    bool UseXml(std::string_view text);
    void UseXmlNodeList(const std::vector<Engine::XmlElement>& list);
    void OnTryLoadFinish();
    void Warn(const std::string& what) const;

    bool isXmlSuccess = false;
    int tryCount = 0;
    bool isRegistered = false;
    int orderCurrent = 0;
    int indexCurrent = 0;
};

}  // namespace Quarn::Advert
