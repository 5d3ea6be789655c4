/*
 * Keeps an array of body records in which the index is the body id, and ties the player's lastBody
 * to it. LoadBody rebuilds the array from the catalogue. BodyCurrent and SetBodyCurrent go through
 * MnSave::ins, which must be set before either is called.
 */
#include "save/SvAsset.h"

#include <algorithm>

#include "asset/MnAsset.h"
#include "engine/platform/Log.h"
#include "save/MnSave.h"

namespace Quarn::Save {

void SvAsset::LoadBody() {
    Engine::Debug::Log("LoadBody");
    // Starting at 0 gives one record, for body 0, even without a catalogue. Ids 0, 2 and 5 give
    // highest 5 and six records.
    int highest = 0;
    if (MnAsset::ins && MnAsset::ins->dbPart) {
        if (const Asset::DBM0* bodies = MnAsset::ins->dbPart->GetDB(std::uint8_t{0})) {
            for (int p = 0; p < bodies->Count(); ++p) {
                if (const Asset::AssetBaseM* e = bodies->At(p))
                    highest = std::max<int>(highest, e->id);
            }
        }
    } else {
        Engine::Debug::LogError("LoadBody: no catalogue (MnAsset with a dbPart) is registered");
    }
    body = Array<std::shared_ptr<SvAssetBody>>::New(static_cast<std::size_t>(highest) + 1);
    for (int i = 0; i < body.Length(); ++i) {
        auto record = std::make_shared<SvAssetBody>();
        record->id = static_cast<std::uint8_t>(i);
        record->Load();
        body[i] = record;
    }
}

std::shared_ptr<SvAssetBody> SvAsset::BodyCurrent() const {
    const int index = MnSave::ins->player.lastBody;
    return index < body.Length() ? body[index] : nullptr;
}

void SvAsset::SetBodyCurrent(const std::shared_ptr<SvAssetBody>& value) {
    if (!value) return;
    const int index = value->id;
    if (index >= body.Length()) {
        if (!body) body = Array<std::shared_ptr<SvAssetBody>>::New(0);
        const int from = body.Length();
        // With length 3 and id 5 the array grows to 6: records 3 and 4 are loaded below and slot 5
        // takes value.
        body.Items().resize(static_cast<std::size_t>(index) + 1);
        // Each new element is the record of its own id: one left at id 0 would save over
        // body 0's record.
        for (int i = from; i < index; ++i) {
            auto record = std::make_shared<SvAssetBody>();
            record->id = static_cast<std::uint8_t>(i);
            record->Load();
            body[i] = record;
        }
    }
    body[index] = value;
    // Saved here because SetLastBody saves the player record, not this one, and only when the id
    // changes.
    value->Save();
    MnSave::ins->player.SetLastBody(value->id);
}

}  // namespace Quarn::Save
