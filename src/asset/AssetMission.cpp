/*
 * Registers the mission entry type with the reflection system, so scene data can fill its fields
 * by name; the three numbers carry a check against negative values.
 */
#include "asset/AssetMission.h"

#include "engine/scene/PictureAssets.h"

namespace Quarn::Tarnwick {

namespace {
// Null means accepted, and zero passes.
const char* NotNegative(const std::int32_t& v) {
    return v >= 0 ? nullptr : "must not be below 0";
}
}  // namespace

void AssetMission::Bind(Engine::TypeBuilder<AssetMission>& type) {
    type.Base<Asset::AssetBaseM>()
        .Field("price", &AssetMission::price, NotNegative)
        .Field("time", &AssetMission::time, NotNegative)
        .Field("priceTime", &AssetMission::priceTime, NotNegative)
        .Field("sprite", &AssetMission::sprite)
        .Field("mode", &AssetMission::mode);
}

namespace {
const Engine::Registered<AssetMission> registered("AssetMission");
}

}  // namespace Quarn::Tarnwick
