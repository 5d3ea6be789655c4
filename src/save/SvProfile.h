#pragma once
// The player's display name and profile picture. A new player has a generated "GS" name and
// no picture; both are stored (an absent picture is written as an absent array).
#include <memory>
#include <string>
#include <string_view>

#include "engine/containers/Notification.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "save/SvMembers.h"
#include "save/ValueList.h"

namespace Quarn::Save {

class SvProfile : public Serialization::Generic::ISerializable {
public:
    static constexpr std::string_view kFullClassName = "Quarn.Save.SvProfile";
    static constexpr const char* kKey = "SvProfile";

    SvProfile() = default;
    explicit SvProfile(const Serialization::Generic::ValueList& info);

    std::string_view FullClassName() const override { return kFullClassName; }
    // The picture is written as the PNG of the sprite's texture, encoded on the first save of
    // each new picture and kept for the saves after it; one that does not encode makes the
    // record unwritable.
    void GetObjectData(Serialization::Generic::ValueList& info) const override;

    // Draws the name "GS" followed by a number from 0 to 999999; a stored profile's name
    // replaces it when the record loads.
    void Init();
    void Load();
    void Save();

    const Serialization::Generic::Text& Name() const { return name; }
    void SetName(const Serialization::Generic::Text& value);
    const std::shared_ptr<Engine::Sprite>& Sprite() const { return sprite; }
    // Not compared: the same sprite set again still notifies, saves and encodes the picture
    // anew, so a texture drawn on in place reaches the stream by setting its sprite again.
    void SetSprite(const std::shared_ptr<Engine::Sprite>& value);
    std::shared_ptr<Engine::Texture2D> Texture() const;
    // A sprite over the whole texture, set through SetSprite.
    void SetTexture(const std::shared_ptr<Engine::Texture2D>& value);

    static Engine::Notification<const std::string&> onName;
    static Engine::Notification<const std::shared_ptr<Engine::Sprite>&> onSprite;

    Serialization::Generic::Text name;
    std::shared_ptr<Engine::Sprite> sprite;

    // The stored members in stream order; the picture follows them, written by hand.
    static consteval auto Members() {
        return MemberList{
            Member{"name", &SvProfile::name},
        };
    }

private:
    // The PNG of the picture and the sprite it was encoded from: a sprite assigned anywhere
    // else (a load, the field itself) is not that one and is encoded on its next save.
    mutable std::shared_ptr<const Engine::Sprite> pngOf_;
    mutable Array<std::uint8_t> png_;
};

}  // namespace Quarn::Save
