/*
 * Tints the button's picture from its asset entry, leaving it untouched when the asset is not an
 * AssetColor or the picture has no Image.
 */
#include "game/ButtonColor.h"

#include "asset/AssetParts.h"
#include "engine/ui/Image.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonColor> registered("ButtonColor");
}

void ButtonColor::Paint(Engine::GameObject& picture) const {
    const auto* entry = dynamic_cast<const AssetColor*>(asset.Get());
    auto* img = picture.GetComponent<Engine::Image>();
    if (entry && img) img->SetColor(entry->spriteTint);
}

void ButtonColor::Bind(Engine::TypeBuilder<ButtonColor>& type) {
    type.Base<ButtonPart>();
}

}  // namespace Quarn::Tarnwick
