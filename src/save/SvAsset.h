#pragma once
// The ownership records of every body of the catalogue, indexed by body id, and which one is
// current (the player record's lastBody). Not a record of its own: each body's record is
// stored and saved on its own.
#include <cstdint>

#include "common/Array.h"
#include "save/SvAssetBody.h"

namespace Quarn::Save {

class SvAsset {
public:
    void Init() {}
    void Save() {}
    void Load() { LoadBody(); }
    // One record per id from 0 to the highest id of the catalogue's first part table (the
    // bodies), gaps included, each loaded from its own key.
    void LoadBody();

    // The record at the player's lastBody, or nothing when there is none there.
    std::shared_ptr<SvAssetBody> BodyCurrent() const;
    // Stores the record at its id (growing the array with the records of the ids between,
    // loaded as LoadBody does), saves it and makes its id the player's lastBody. Nothing is
    // ignored.
    void SetBodyCurrent(const std::shared_ptr<SvAssetBody>& value);

    Array<std::shared_ptr<SvAssetBody>> body;
};

}  // namespace Quarn::Save
