#pragma once
// The catalogue's mission table as the map's controls read it: the entry at a place, shared with
// the catalogue that keeps it for the run.
#include <memory>

#include "asset/AssetMission.h"

namespace Quarn::Tarnwick {

// Null when the catalogue manager or its mission table is missing, or the place holds no
// mission entry.
std::shared_ptr<AssetMission> MissionAt(int index);

}  // namespace Quarn::Tarnwick
