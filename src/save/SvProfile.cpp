/*
 * Stores the player's name and picture. The sprite is handled by hand beside the member list
 * because it is stored as PNG bytes. Those bytes stay in png_, with pngOf_ recording the sprite
 * they came from, so saving a new name doesn't encode the same picture again.
 */
#include "save/SvProfile.h"

#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "save/StPlayerPrefs.h"
#include "save/TryGetValue.h"

namespace Quarn::Save {

using Serialization::Generic::StSerializer;
using Serialization::Generic::TryGetValue;
using Serialization::Generic::ValueList;

Engine::Notification<const std::string&> SvProfile::onName;
Engine::Notification<const std::shared_ptr<Engine::Sprite>&> SvProfile::onSprite;

namespace {
[[maybe_unused]] const bool registered = (StSerializer::Register<SvProfile>(), true);
constexpr auto kMembers = SvProfile::Members();
}  // namespace

SvProfile::SvProfile(const ValueList& info) {
    kMembers.Read(info, *this);
    TryGetValue::TryGetSprite(info, "sprite", sprite);
}

void SvProfile::GetObjectData(ValueList& info) const {
    kMembers.Write(*this, info);
    if (!sprite) {
        // A new player has no picture; it is stored as an absent array, which reads back as
        // no picture, so the name is kept.
        info.AddValue("sprite", std::monostate{});
        return;
    }
    if (pngOf_ != sprite) {
        const auto& texture = sprite->texture();
        std::vector<std::uint8_t> png =
            texture ? texture->EncodeToPNG() : std::vector<std::uint8_t>{};
        // An empty result is marked as a failure, not stored as no picture. The cache is left as
        // it was, so the next save tries again.
        if (png.empty()) {
            info.MarkFailed("the profile picture does not encode");
            return;
        }
        png_ = Array<std::uint8_t>(std::move(png));
        pngOf_ = sprite;
    }
    info.AddValue("sprite", png_);
}

void SvProfile::Init() {
    // The number isn't padded: 42 gives "GS42". The name is assigned directly, without a
    // notification or a save.
    name = "GS" + std::to_string(Engine::Random::Range(0, 1000000));
}

void SvProfile::Load() {
    Engine::Debug::Log("Load: SvProfile");
    StPlayerPrefs::LoadRecord<SvProfile>(kKey, [this](const SvProfile& stored) {
        kMembers.Copy(stored, *this);
        // Copied separately from the listed members. pngOf_ isn't updated, so the next save
        // encodes the loaded sprite.
        sprite = stored.sprite;
    });
}

void SvProfile::Save() {
    Engine::Debug::Log("Save: SvProfile");
    StPlayerPrefs::SaveRecord(kKey, *this);
}

void SvProfile::SetName(const Serialization::Generic::Text& value) {
    if (!value || value->empty() || value == name) return;
    name = value;
    onName.Raise(*name);
    Save();
}

void SvProfile::SetSprite(const std::shared_ptr<Engine::Sprite>& value) {
    if (!value) return;
    sprite = value;
    // Forces a new encoding even when the same sprite is passed again with a redrawn texture,
    // which the pointer comparison in GetObjectData can't detect.
    pngOf_.reset();
    onSprite.Raise(sprite);
    Save();
}

std::shared_ptr<Engine::Texture2D> SvProfile::Texture() const {
    return sprite ? sprite->texture() : nullptr;
}

void SvProfile::SetTexture(const std::shared_ptr<Engine::Texture2D>& value) {
    if (!value) return;
    SetSprite(Serialization::Generic::WholeSprite(value));
}

}  // namespace Quarn::Save
