#pragma once
// One participant of a turn-based match. Only the score is stored: a participant read from a
// stream has its place, its rank and whether it is the local player at their defaults until
// the match that holds it sets them.
#include <cstdint>
#include <string_view>

#include "engine/containers/Notification.h"
#include "save/SvMembers.h"
#include "save/ValueList.h"

namespace Quarn::Save {

class OnlineProfile : public Serialization::Generic::ISerializable {
public:
    static constexpr std::string_view kFullClassName = "Quarn.Save.OnlineProfile";

    OnlineProfile() = default;
    explicit OnlineProfile(const Serialization::Generic::ValueList& info);

    std::string_view FullClassName() const override { return kFullClassName; }
    void GetObjectData(Serialization::Generic::ValueList& info) const override;

    // Tells the tiles that show this participant to show it again.
    void Refresh() { onRefresh.Raise(); }

    std::uint8_t index = 0;
    bool isMine = false;
    float score = 0;
    std::uint8_t rank = 0;  // 0 for the best score
    Engine::Notification<> onRefresh;

    static consteval auto Members() {
        return MemberList{
            Member{"score", &OnlineProfile::score},
        };
    }
};

}  // namespace Quarn::Save
