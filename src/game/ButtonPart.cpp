/*
 * Lets a garage button try on, save and buy one part; derived classes say which bought flags and
 * which fitted id of the body record it works on. A click writes the part into the garage's
 * bodyTemp, saves it if it is unlocked, and makes this button the garage's buy action. OnButtonBuy
 * then pays, marks the part as bought, saves, and repeats the click. The click and buy steps read
 * the isLocked value stored by SetLocked and do not ask IsLocked again.
 */
#include "game/ButtonPart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "game/MnGarage.h"
#include "game/MnPlayer.h"
#include "save/MnSave.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonPart> registered("ButtonPart");

void Show(const Engine::Handle<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(value);
}
}  // namespace

void ButtonPart::Setup() {
    const Asset::AssetMainM* entry = asset.Get();
    if (!entry) return;
    if (Engine::GameObject* picture = image.Get()) {
        if (auto* img = picture->GetComponent<Engine::Image>(); img && entry->sprite)
            img->SetSprite(entry->sprite);
        Paint(*picture);
    }
    if (Engine::Text* name = textName.Get()) name->SetText(entry->assetName);
    if (Engine::Text* price = textPrice.Get()) price->SetText(std::to_string(entry->price) + "$");
}

bool ButtonPart::IsLocked() const {
    const Asset::AssetMainM* entry = asset.Get();
    if (!entry || entry->IsFree()) return false;
    MnGarage* garage = MnGarage::ins.Get();
    // Without a garage or a cached body there are no bought flags to look in, so a priced part
    // counts as locked.
    if (!garage || !garage->bodyTemp) return true;
    return MnGarage::PartLocked(*entry, Bought(*garage->bodyTemp));
}

bool ButtonPart::IsSelected() const {
    const Asset::AssetMainM* entry = asset.Get();
    const MnSave* save = MnSave::ins.Get();
    const auto current = save ? save->asset.BodyCurrent() : nullptr;
    return entry && current && Fitted(*current) == entry->id;
}

void ButtonPart::SetLocked() {
    isLocked = IsLocked();
    Show(iconLock, isLocked);
}

void ButtonPart::SetSelected() {
    isSelected = IsSelected();
    Show(iconSelection, isSelected);
}

void ButtonPart::ShowUI() {
    MnGarage& garage = *MnGarage::ins;
    Show(garage.refObjPrice, isLocked);
    const Asset::AssetMainM* entry = asset.Get();
    if (!entry) return;
    if (Engine::Text* price = garage.textPrice.Get())
        price->SetText(std::to_string(entry->price) + "$");
    if (Engine::Text* choice = garage.textChoice.Get())
        choice->SetText(MnGarage::Named(ChoiceTerm(), entry->assetName));
}

void ButtonPart::ShowCache() {
    MnGarage& garage = *MnGarage::ins;
    const Asset::AssetMainM* entry = asset.Get();
    if (!entry || !garage.bodyTemp) return;
    // Fitted returns a reference into the cached body, so this changes bodyTemp itself. Locked
    // parts pass through here too; SaveCache is what holds them back from the save.
    Fitted(*garage.bodyTemp) = entry->id;
    garage.ShowCache();
}

void ButtonPart::SaveCache() {
    if (!isLocked) MnGarage::ins->SaveCache();
}

void ButtonPart::OnClick() {
    ShowUI();
    ShowCache();
    SaveCache();
    // The garage keeps this callback after the click ends, so it captures a handle and not the
    // bare pointer: if the button is gone by then, buying does nothing. Each click replaces the
    // callback of the one before.
    Engine::Handle<ButtonPart> self(this);
    MnGarage::ins->onButtonBuy = [self] {
        if (ButtonPart* button = self.Get()) button->OnButtonBuy();
    };
}

void ButtonPart::OnButtonBuy() {
    if (!isLocked) return;
    const Asset::AssetMainM* entry = asset.Get();
    MnGarage& garage = *MnGarage::ins;
    if (!entry || !garage.bodyTemp) return;
    // Payment comes after the checks above, so no cash is taken when there is no entry or cached
    // body to record the part in. A refused payment leaves the body as it was.
    if (!MnPlayer::ins->AddCashNow(-entry->price, false)) return;
    Save::SvAssetBody& body = *garage.bodyTemp;
    Fitted(body) = entry->id;
    // A new array rather than a change in place: the saved record shares the cache's arrays
    // until one side replaces its own.
    Array<bool>& bought = Bought(body);
    // Sized to hold the part's id without dropping old flags: 3 flags and id 5 give max(3, 6) = 6,
    // while id 1 keeps 3. Added places start as false.
    std::vector<bool> flags(
        static_cast<std::size_t>(std::max<int>(bought.Length(), entry->id + 1)));
    for (int i = 0; i < bought.Length(); ++i) flags[static_cast<std::size_t>(i)] = bought[i];
    flags[entry->id] = true;
    Array<bool> grown = Array<bool>::New(flags.size());
    for (std::size_t i = 0; i < flags.size(); ++i) grown[static_cast<int>(i)] = flags[i];
    bought = grown;
    // Goes to the garage directly, because this class's own SaveCache does nothing while isLocked
    // is set.
    garage.SaveCache();
    OnClick();
}

void ButtonPart::Bind(Engine::TypeBuilder<ButtonPart>& type) {
    type.Field("index", &ButtonPart::index)
        .Field("image", &ButtonPart::image)
        .Field("iconLock", &ButtonPart::iconLock)
        .Field("iconSelection", &ButtonPart::iconSelection)
        .Field("textName", &ButtonPart::textName)
        .Field("textPrice", &ButtonPart::textPrice)
        .Method("Setup", &ButtonPart::Setup)
        .Method("Refresh", &ButtonPart::Refresh)
        .Method("OnClick", &ButtonPart::OnClick)
        .Method("OnButtonBuy", &ButtonPart::OnButtonBuy);
}

}  // namespace Quarn::Tarnwick
