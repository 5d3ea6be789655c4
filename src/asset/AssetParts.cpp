/*
 * Binds and registers the three vehicle part entry types; body and wheel add no fields to their
 * base, so what sets them apart in data is the registered type name and their template.
 */
#include "asset/AssetParts.h"

namespace Quarn::Tarnwick {

void AssetBody::Bind(Engine::TypeBuilder<AssetBody>& type) {
    type.Base<Asset::AssetMainM>();
}

void AssetWheel::Bind(Engine::TypeBuilder<AssetWheel>& type) {
    type.Base<Asset::AssetMainM>();
}

void AssetColor::Bind(Engine::TypeBuilder<AssetColor>& type) {
    type.Base<Asset::AssetMainM>()
        .Field("spriteTint", &AssetColor::spriteTint)
        .Field("color", &AssetColor::color);
}

namespace {
const Engine::Registered<AssetBody> registeredBody("AssetBody");
const Engine::Registered<AssetWheel> registeredWheel("AssetWheel");
const Engine::Registered<AssetColor> registeredColor("AssetColor");
}  // namespace

}  // namespace Quarn::Tarnwick
