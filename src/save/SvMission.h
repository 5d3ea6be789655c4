#pragma once
// Mission progress: the highest unlocked mission, which missions are unlocked (by index) and
// the last winning score of each mission (by catalogue id). The result screen grows and fills
// the arrays itself and then calls Save.
#include <cstdint>
#include <string_view>

#include "common/Array.h"
#include "engine/containers/Notification.h"
#include "save/SvMembers.h"
#include "save/ValueList.h"

namespace Quarn::Save {

class SvMission : public Serialization::Generic::ISerializable {
public:
    static constexpr std::string_view kFullClassName = "Quarn.Save.SvMission";
    static constexpr const char* kKey = "SvMission";

    SvMission() = default;
    explicit SvMission(const Serialization::Generic::ValueList& info);

    std::string_view FullClassName() const override { return kFullClassName; }
    void GetObjectData(Serialization::Generic::ValueList& info) const override;

    void Init() {}
    void Load();
    void Save();

    int Max() const { return max; }
    void SetMax(int value);

    static Engine::Notification<int> onMax;

    int max = 0;
    Array<bool> unlocked;
    Array<int> score;

    // The stored members in stream order.
    static consteval auto Members() {
        return MemberList{
            Member{"max", &SvMission::max},
            Member{"unlocked", &SvMission::unlocked},
            Member{"score", &SvMission::score},
        };
    }
};

}  // namespace Quarn::Save
