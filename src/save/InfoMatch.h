#pragma once
// A turn-based match: whose turn it is and its participants in match order, with the same
// participants ranked by score. RefreshLists is the first call after a match is read or built;
// the ranking is not stored.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "common/Array.h"
#include "save/OnlineProfile.h"
#include "save/ValueList.h"

namespace Quarn::Save {

class InfoMatch : public Serialization::Generic::ISerializable {
public:
    static constexpr std::string_view kFullClassName = "Quarn.Save.InfoMatch";
    // Ranks are counted in a byte.
    static constexpr std::size_t kMaxParticipants = 255;

    InfoMatch() = default;
    // A stored match with more participants than a rank can count, or with an element that is
    // no participant (a null, another record), is refused: the constructor throws, so the
    // stream does not rebuild ("Fail Deserialize").
    explicit InfoMatch(const Serialization::Generic::ValueList& info);

    std::string_view FullClassName() const override { return kFullClassName; }
    void GetObjectData(Serialization::Generic::ValueList& info) const override;

    // indexScore anew from onlineProfile, in match order, then ranked.
    void RefreshLists();
    // Ranks the present indexScore again (an empty list before the first RefreshLists).
    void SortLists() { SortByScore(); }

    std::uint8_t curTurn = 0;
    Array<std::shared_ptr<OnlineProfile>> onlineProfile =
        Array<std::shared_ptr<OnlineProfile>>::New(0);
    std::vector<std::shared_ptr<OnlineProfile>> indexScore;

private:
    // Best score first; equal scores keep their present order.
    void SortByScore();
};

}  // namespace Quarn::Save
