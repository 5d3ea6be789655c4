/*
 * Saves a turn-based match to a value list, rebuilds it from one and ranks its participants by
 * score. Only the turn and the participant array are stored, so RefreshLists must fill indexScore
 * from that array before ranks mean anything. Both lists point to the same profile objects, so a
 * rank set through one shows in the other.
 */
#include "save/InfoMatch.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/platform/Log.h"
#include "save/StSerializer.h"
#include "save/TryGetValue.h"

namespace Quarn::Save {

using Serialization::Generic::RecordPtr;
using Serialization::Generic::StSerializer;
using Serialization::Generic::TryGetValue;
using Serialization::Generic::ValueList;

namespace {
[[maybe_unused]] const bool registered = (StSerializer::Register<InfoMatch>(), true);

[[noreturn]] void Refuse(const std::string& why) {
    Engine::Debug::LogWarning("InfoMatch: " + why);
    throw std::runtime_error(why);
}
}  // namespace

InfoMatch::InfoMatch(const ValueList& info) {
    TryGetValue::TryGet(info, "curTurn", curTurn);
    Array<RecordPtr> stored;
    // On false the array stays the empty default; a stored null makes it null instead.
    if (!TryGetValue::TryGetObject(info, "onlineProfile", stored)) return;
    if (stored.IsNull()) {
        onlineProfile = nullptr;
        return;
    }
    // Positions are counted in a byte: from 256 participants on, the count wraps.
    if (static_cast<std::size_t>(stored.Length()) > kMaxParticipants)
        Refuse(std::to_string(stored.Length()) + " participants, more than a match holds (" +
               std::to_string(kMaxParticipants) + ")");
    std::vector<std::shared_ptr<OnlineProfile>> profiles;
    profiles.reserve(stored.Items().size());
    for (const RecordPtr& r : stored) {
        // The cast gives null for a null element and for another record type alike, so one test
        // refuses both; the size so far is the failing element's index.
        auto profile = std::dynamic_pointer_cast<OnlineProfile>(r);
        if (!profile)
            Refuse("participant " + std::to_string(profiles.size()) + " is " +
                   (r ? std::string(r->FullClassName()) : std::string("null")));
        profiles.push_back(std::move(profile));
    }
    onlineProfile = Array<std::shared_ptr<OnlineProfile>>(std::move(profiles));
}

void InfoMatch::GetObjectData(ValueList& info) const {
    info.AddValue("curTurn", curTurn);
    if (onlineProfile.IsNull()) {
        // An explicit null, so that reading it back gives a null array and not the empty default.
        info.AddValue("onlineProfile", std::monostate{});
        return;
    }
    std::vector<RecordPtr> records(onlineProfile.begin(), onlineProfile.end());
    info.Add("onlineProfile", Array<RecordPtr>(std::move(records)), OnlineProfile::kFullClassName);
}

void InfoMatch::RefreshLists() {
    Engine::Debug::Log("RefreshLists");
    indexScore.assign(onlineProfile.begin(), onlineProfile.end());
    SortByScore();
}

void InfoMatch::SortByScore() {
    Engine::Debug::Log("SortByScore");
    std::stable_sort(indexScore.begin(), indexScore.end(),
                     [](const auto& a, const auto& b) { return a->score > b->score; });
    // Scores 10, 30, 30 in match order sort to 30, 30, 10, giving those participants ranks 2, 0
    // and 1.
    std::uint8_t position = 0;
    for (const auto& profile : indexScore) profile->rank = position++;
}

}  // namespace Quarn::Save
