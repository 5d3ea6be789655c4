#pragma once
// The garage: one body at a time on the stand, dressed with a colour and a wheel set from two
// grids and bought with cash. The garage works on a copy of the browsed body's saved record
// (the cache): choosing a part changes the copy and rebuilds the preview, and the copy is
// written back as the current body whenever the choice is not locked, and after every purchase.
//
// Saving never keeps what has not been bought: a part being tried that is locked goes back to
// the one saved for that body, and a body that is priced and not owned is never made current.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "asset/AssetBase.h"
#include "asset/Builder.h"
#include "common/Array.h"
#include "core/Singleton.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "save/SvAssetBody.h"

namespace Quarn::Tarnwick {

class AssetBody;
class PowersPanel;
class GridButtonColor;
class GridButtonWheel;

class MnGarage : public Singleton<MnGarage> {
public:
    Engine::Handle<Engine::Text> textPrice;            // the price of the locked item chosen
    Engine::Handle<Engine::GameObject> refObjPrice;    // the price tag with the buy control
    Engine::Handle<Engine::GameObject> refUnlockBody;  // what shows for a body that is not locked
    Engine::Handle<PowersPanel> powersPanel;
    Engine::Handle<GridButtonWheel> gridButtonWheel;
    Engine::Handle<GridButtonColor> gridButtonColor;
    // What the price tag would buy ("Racing wheels"); may be absent.
    Engine::Handle<Engine::Text> textChoice;
    // The purchase of the selector used last; nothing at first.
    std::function<void()> onButtonBuy = [] {};
    std::shared_ptr<const Engine::Template> builderTemplate;  // the buildable preview vehicle
    Engine::Handle<Builder::BuilderData> builderData;         // the preview on the stand
    Engine::Handle<Engine::Transform> buildPivot;             // the stand
    std::shared_ptr<Save::SvAssetBody> bodyTemp;              // the cache

    // A copy of the saved record of this body into the cache, then the grids refreshed.
    void CreateCache(int idBody);
    // The preview rebuilt from the cache, standing still on the stand.
    void ShowCache();
    // The cache, less what is locked in it, stored as the current body.
    void SaveCache();
    // Back to the saved current body: nothing is left to buy until the next choice.
    void ResetCache();
    void RefreshGrids();
    void OnButtonBuy();
    void OnButtonSelect() {}

    // The catalogue entry of this id in the part table `key`, found without moving the table's
    // cursor (the body browser's); nothing when there is none.
    static Asset::AssetMainM* Entry(std::string_view key, std::uint8_t id);
    // A part is locked while it has a price and the body has not bought it (a missing element
    // counts as not bought).
    static bool PartLocked(const Asset::AssetMainM& entry, const Array<bool>& bought);
    // A body is locked while it has a price above 0 and is not owned.
    static bool BodyLocked(const Save::SvAssetBody& body);
    // The translation of `term` with its "{[0]}" replaced by `name`.
    static std::string Named(std::string_view term, const std::string& name);
    // The saved record of this body, or nothing.
    static std::shared_ptr<Save::SvAssetBody> Saved(std::uint8_t id);

    void OnDestroy() override;
    static void Bind(Engine::TypeBuilder<MnGarage>& type);

private:
    void Register() override;
    void OnBodyCreated(AssetBody& body);
};

}  // namespace Quarn::Tarnwick
