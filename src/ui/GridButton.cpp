/*
 * Fills the grid in one pass at start. The lookups that can fail come first, each logging an error
 * and leaving the grid empty, and only then is the table kept and cloning begun. Each clone gets
 * its index and entry before Setup runs, because Setup reads the entry to choose the sprite.
 */
#include "ui/GridButton.h"

#include "asset/MnAsset.h"
#include "engine/platform/Log.h"
#include "motion/ExtTransform.h"

namespace Quarn {

void ButtonAsset::Setup() {
    // Without an entry the image is given a null sprite rather than keeping the template's own.
    if (image) image->SetSprite(asset ? asset->sprite : nullptr);
}

void ButtonAsset::Bind(Engine::TypeBuilder<ButtonAsset>& type) {
    type.Field("index", &ButtonAsset::index)
        .Field("image", &ButtonAsset::image)
        .Field("iconLock", &ButtonAsset::iconLock)
        .Field("iconSelection", &ButtonAsset::iconSelection)
        .Field("asset", &ButtonAsset::asset)
        .Method("Setup", &ButtonAsset::Setup)
        .Method("Refresh", &ButtonAsset::Refresh);
}

void GridButton::Start() {
    const std::string where = "GridButton on \"" + gameObject().name + "\": ";
    if (!MnAsset::ins || !MnAsset::ins->dbPart) {
        Engine::Debug::LogError(where + "no catalogue part tables");
        return;
    }
    Asset::DBM0* table = MnAsset::ins->dbPart->GetDB(std::string_view(key));
    if (!table) {
        Engine::Debug::LogError(where + "no part table \"" + key + "\"");
        return;
    }
    if (!templateObject) {
        Engine::Debug::LogError(where + "no button template");
        return;
    }
    // Assigned only after the checks above have passed, so db() stays null for a grid that could
    // not begin building.
    db_ = table;
    for (int i = 0; i < table->Count(); ++i) {
        Engine::GameObject& copy = Engine::Instantiate(*templateObject, &transform());
        ExtTransform::Reset(copy.transform(), true);
        auto* button = copy.GetComponent<ButtonAsset>();
        if (!button) {
            Engine::Debug::LogError(where + "the button template has no ButtonAsset");
            return;
        }
        button->index = i;
        // An entry of another type casts to null; its button is still made, with a null sprite.
        button->asset = dynamic_cast<Asset::AssetMainM*>(table->At(i));
        button->Setup();
    }
}

void GridButton::Bind(Engine::TypeBuilder<GridButton>& type) {
    // "template" is a C++ keyword and cannot name a member, so the scene name and the member name
    // differ.
    type.Field("key", &GridButton::key).Field("template", &GridButton::templateObject);
}

namespace {
const Engine::Registered<ButtonAsset> registeredButton("ButtonAsset");
const Engine::Registered<GridButton> registeredGrid("GridButton");
}  // namespace

}  // namespace Quarn
