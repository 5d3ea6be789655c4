#pragma once
// One button of a garage grid: a colour or a wheel set of the catalogue. Clicking it tries the
// part on the preview (even while it is locked) and shows its price tag when it is locked;
// an unlocked part is saved at once. The buy control then buys the part clicked last.
//
// Locks follow the body in the cache (parts are bought per body); the selection follows the
// saved current body (what is fitted, not what is being tried).
#include <cstdint>

#include "asset/AssetBase.h"
#include "common/Array.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "save/SvAssetBody.h"

namespace Quarn::Tarnwick {

class ButtonPart : public Engine::Component, public Engine::IPointerClickHandler {
public:
    std::int32_t index = 0;  // position in the grid
    Engine::Handle<Engine::GameObject> image;
    Engine::Handle<Engine::GameObject> iconLock;
    Engine::Handle<Engine::GameObject> iconSelection;
    Engine::Handle<Engine::Text> textName;   // the part's name; may be absent
    Engine::Handle<Engine::Text> textPrice;  // the price on the lock; may be absent
    Engine::Handle<Asset::AssetMainM> asset;

    void Setup();
    void Refresh() {
        SetLocked();
        SetSelected();
    }
    void SetLocked();
    void SetSelected();
    bool IsLocked() const;
    bool IsSelected() const;
    void ShowUI();
    void ShowCache();
    void SaveCache();
    void OnClick();
    void OnButtonBuy();
    void OnPointerClick(const Engine::PointerEventData& /*data*/) override { OnClick(); }

    bool isLockedShown() const { return isLocked; }
    bool isSelectedShown() const { return isSelected; }

    static void Bind(Engine::TypeBuilder<ButtonPart>& type);

protected:
    // The record's bought flags and fitted id of this kind of part.
    virtual Array<bool>& Bought(Save::SvAssetBody& body) const = 0;
    virtual std::uint8_t& Fitted(Save::SvAssetBody& body) const = 0;
    // The term the price tag names this kind of part by ("Garage0Paint": "{[0]} paint").
    virtual const char* ChoiceTerm() const = 0;
    virtual void Paint(Engine::GameObject& /*picture*/) const {}

private:
    bool isLocked = false;
    bool isSelected = false;
};

}  // namespace Quarn::Tarnwick
