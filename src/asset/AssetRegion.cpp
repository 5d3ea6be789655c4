/*
 * Binds the region entry's four text fields on top of its base entry's and registers the type
 * under its name for scene data.
 */
#include "asset/AssetRegion.h"

namespace Quarn::AssetClass {

void AssetRegion::Bind(Engine::TypeBuilder<AssetRegion>& type) {
    type.Base<Asset::AssetMainM>()
        .Field("nativeName", &AssetRegion::nativeName)
        .Field("isoCode2", &AssetRegion::isoCode2)
        .Field("isoCode3", &AssetRegion::isoCode3)
        .Field("currency", &AssetRegion::currency);
}

namespace {
const Engine::Registered<AssetRegion> registered("AssetRegion");
}

}  // namespace Quarn::AssetClass
