/*
 * Finds a mission by its place in the catalogue's table.
 */
#include "game/MissionTable.h"

#include <string_view>

#include "asset/DB.h"
#include "asset/MnAsset.h"

namespace Quarn::Tarnwick {

std::shared_ptr<AssetMission> MissionAt(int index) {
    if (!MnAsset::ins || !MnAsset::ins->dbAsset) return nullptr;
    const std::shared_ptr<Asset::DBM1>& tables = MnAsset::ins->dbAsset;
    Asset::DBM0* table = tables->GetDB(std::string_view("Mission"));
    if (!table || index < 0 || index >= table->Count()) return nullptr;
    auto* entry = dynamic_cast<AssetMission*>(table->At(index));
    if (!entry) return nullptr;
    // This pointer aims at the entry but shares ownership of the tables: holding a mission keeps
    // them alive, and releasing it does not delete the entry alone.
    return std::shared_ptr<AssetMission>(tables, entry);
}

}  // namespace Quarn::Tarnwick
