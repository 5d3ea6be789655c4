/*
 * Stores one body's record under a key made from its name and id, with one member list driving
 * reading, writing and copying. The id must be set before Load, since Key() uses it.
 */
#include "save/SvAssetBody.h"

#include "engine/platform/Log.h"
#include "save/StPlayerPrefs.h"

namespace Quarn::Save {

using Serialization::Generic::StSerializer;
using Serialization::Generic::ValueList;

namespace {
[[maybe_unused]] const bool registered = (StSerializer::Register<SvAssetBody>(), true);
constexpr auto kMembers = SvAssetBody::Members();
}  // namespace

SvAssetBody::SvAssetBody() {
    assetName = kRecordName;
}

SvAssetBody::SvAssetBody(const ValueList& info) {
    kMembers.Read(info, *this);
}

void SvAssetBody::GetObjectData(ValueList& info) const {
    kMembers.Write(*this, info);
}

std::string SvAssetBody::Key() const {
    return assetName + "_" + std::to_string(id);
}

void SvAssetBody::Load() {
    // Copies just the listed members: a stored record has an empty assetName, and taking that over
    // would turn the key SvAssetBody_3 into _3.
    StPlayerPrefs::LoadRecord<SvAssetBody>(
        Key(), [this](const SvAssetBody& stored) { kMembers.Copy(stored, *this); });
}

void SvAssetBody::Save() {
    const std::string key = Key();
    Engine::Debug::Log("Save: " + key);
    StPlayerPrefs::SaveRecord(key, *this);
}

SvAssetBody::PartChoice SvAssetBody::GetBuilderData() const {
    return {{"Body", id}, {"Wheel", curWheel}, {"Color", curColor}};
}

}  // namespace Quarn::Save
