#pragma once
// The garage's body browser: previous and next through the body table, wrapping at both ends,
// from the saved current body. Browsing an unlocked body makes it the current body at once; a
// locked one (priced and not owned) shows its price tag, and the buy control buys it.
#include <string>

#include "asset/DB.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class AssetBody;

class IndexBody : public Engine::Component {
public:
    std::string key;  // the body table of the catalogue
    Asset::DBM0* db = nullptr;
    Engine::Handle<AssetBody> asset;

    void Start() override;  // opens the table at the current body, then IndexAdd(0)
    void IndexAdd(int value);
    void Refresh() { IndexAdd(0); }
    // Derived from the cache every time: priced and not owned.
    void SetLocked();
    void OnClick();
    void ShowUI();
    void ShowCache();
    void SaveCache();
    void OnButtonBuy();
    bool IsLocked() const { return isLocked; }

    static void Bind(Engine::TypeBuilder<IndexBody>& type);

private:
    bool isLocked = false;
};

}  // namespace Quarn::Tarnwick
