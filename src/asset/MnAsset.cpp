/*
 * Binds the manager's two table lists and two vehicle templates, so the scene can name them by
 * content path.
 */
#include "asset/MnAsset.h"

namespace Quarn {

void MnAsset::Bind(Engine::TypeBuilder<MnAsset>& type) {
    type.Field("dbAsset", &MnAsset::dbAsset)
        .Field("dbPart", &MnAsset::dbPart)
        .Field("avatarBase", &MnAsset::avatarBase)
        .Field("avatarBaseCustom", &MnAsset::avatarBaseCustom);
}

namespace {
const Engine::Registered<MnAsset> registered("MnAsset");
}

}  // namespace Quarn
