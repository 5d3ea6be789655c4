#pragma once
// The ownership record of one vehicle body: whether it is owned, which wheel and colour are
// fitted and which wheels and colours have been bought for it. Each body's record is stored
// under its own key, the record name, "_" and the body id (SvAssetBody_3), and saved whenever
// the garage changes it. A copy (Cloned) shares its arrays with the record it was copied from
// until one side replaces its own.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "asset/AssetBase.h"
#include "common/Array.h"
#include "save/SvMembers.h"
#include "save/ValueList.h"

namespace Quarn::Save {

class SvAssetBody : public Asset::AssetBase, public Serialization::Generic::ISerializable {
public:
    static constexpr std::string_view kFullClassName = "Quarn.Save.SvAssetBody";
    static constexpr const char* kRecordName = "SvAssetBody";

    // A new record: fitted colour 3, named for its key.
    SvAssetBody();
    // Rebuilt from a stream: the name is not stored, so it stays empty.
    explicit SvAssetBody(const Serialization::Generic::ValueList& info);

    std::string_view FullClassName() const override { return kFullClassName; }
    void GetObjectData(Serialization::Generic::ValueList& info) const override;

    // The record's key from its name and current id.
    std::string Key() const;
    // Copies the stored record under the key, if there is one (its id too).
    void Load();
    void Save();

    // Field-by-field copies; the arrays are shared with this record.
    std::shared_ptr<SvAssetBody> Cloned() const { return std::make_shared<SvAssetBody>(*this); }
    std::shared_ptr<Serialization::Generic::ISerializable> Clone() const { return Cloned(); }

    using PartChoice = std::map<std::string, std::uint8_t, std::less<>>;
    // The part choice a vehicle is built from: "Body", "Wheel" and "Color" to catalogue ids.
    PartChoice GetBuilderData() const;

    bool owned = false;
    std::uint8_t curWheel = 0;
    std::uint8_t curColor = 3;
    float curNos = 0;      // stored and loaded; nothing reads it
    Array<bool> wheel;     // element k: the wheel of id k is bought for this body
    Array<bool> color;     // element k: the colour of id k is bought for this body
    Array<float> upgrade;  // stored and loaded; nothing reads it

    // The stored members in stream order.
    static consteval auto Members() {
        return MemberList{
            Member<SvAssetBody, std::uint8_t>{"id", &SvAssetBody::id},
            Member{"owned", &SvAssetBody::owned},
            Member{"curWheel", &SvAssetBody::curWheel},
            Member{"curColor", &SvAssetBody::curColor},
            Member{"curNos", &SvAssetBody::curNos},
            Member{"wheel", &SvAssetBody::wheel},
            Member{"color", &SvAssetBody::color},
            Member{"upgrade", &SvAssetBody::upgrade},
        };
    }
};

}  // namespace Quarn::Save
