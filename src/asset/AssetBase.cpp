/*
 * Ties catalogue entries to the data they are read from, by two routes. Plain and component
 * entries list their fields for the engine's reflection, while data assets are parsed member by
 * member in Load. Both routes share IdRule, so the same id range holds wherever an entry lives.
 */
#include "asset/AssetBase.h"

#include "engine/render/AssetFile.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/PictureAssets.h"

namespace Quarn::Asset {

namespace {
// Rules return null for an acceptable value, otherwise the message to report: 0 passes, -1 gives
// the text.
const char* PriceRule(const std::int32_t& v) {
    return v >= 0 ? nullptr : "a price is not below 0";
}
// The ownership records are sized by the highest id, and at most 255 of them fit a byte's
// count; 255 itself names no entry.
const char* IdRule(const std::uint8_t& v) {
    return v < kLastEntryId ? nullptr : "an entry id runs from 0 to 254 (255 names no entry)";
}
}  // namespace

void AssetBase::Bind(Engine::TypeBuilder<AssetBase>& type) {
    type.Field("id", &AssetBase::id, IdRule).Field("assetName", &AssetBase::assetName);
}

void AssetBaseM::Bind(Engine::TypeBuilder<AssetBaseM>& type) {
    type.Field("id", &AssetBaseM::id, IdRule).Field("assetName", &AssetBaseM::assetName);
}

// Base brings in id and assetName together with IdRule, so they are not listed again here.
void AssetMainM::Bind(Engine::TypeBuilder<AssetMainM>& type) {
    type.Base<AssetBaseM>()
        .Field("price", &AssetMainM::price, PriceRule)
        .Field("tier", &AssetMainM::tier)
        .Field("sprite", &AssetMainM::sprite);
}

std::shared_ptr<AssetBaseS> AssetBaseS::Load(std::string_view contentPath) {
    // Being static, the one cache outlives each call, which lets later loads share an entry.
    static Engine::AssetCache<AssetBaseS> entries;
    return entries.Get(contentPath, [&](std::string_view) {
        auto entry = std::make_shared<AssetBaseS>();
        Engine::AssetFile file(contentPath);
        file.Read(
            [&](std::string_view key, const Engine::SceneValue& value, Engine::LoadContext& ctx) {
                if (key == "id") {
                    Engine::FieldCodec<std::uint8_t>::Load(entry->id, value, ctx);
                    // This route bypasses Bind, so the rule is applied by hand: 254 passes, 255
                    // fails.
                    if (const char* broken = IdRule(entry->id))
                        Engine::LoadContext::Fail(value, broken);
                } else if (key == "assetName") {
                    Engine::FieldCodec<std::string>::Load(entry->assetName, value, ctx);
                } else {
                    Engine::LoadContext::Fail(
                        value, "unknown member \"" + std::string(key) + "\" of a catalogue entry");
                }
            });
        return entry;
    });
}

namespace {
const Engine::Registered<AssetBaseM> registeredBaseM("AssetBaseM");
const Engine::Registered<AssetMainM> registeredMainM("AssetMainM");
}  // namespace

}  // namespace Quarn::Asset
