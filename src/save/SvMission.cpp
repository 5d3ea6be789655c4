/*
 * Loads and saves mission progress as one record under a fixed key, with one member list serving
 * both directions. SetMax notifies and saves by itself; changes made directly to the arrays are
 * stored only by a later Save.
 */
#include "save/SvMission.h"

#include "engine/platform/Log.h"
#include "save/StPlayerPrefs.h"

namespace Quarn::Save {

using Serialization::Generic::StSerializer;
using Serialization::Generic::ValueList;

Engine::Notification<int> SvMission::onMax;

namespace {
[[maybe_unused]] const bool registered = (StSerializer::Register<SvMission>(), true);
constexpr auto kMembers = SvMission::Members();
}  // namespace

SvMission::SvMission(const ValueList& info) {
    kMembers.Read(info, *this);
}

void SvMission::GetObjectData(ValueList& info) const {
    kMembers.Write(*this, info);
}

void SvMission::Load() {
    Engine::Debug::Log("Load: SvMission");
    StPlayerPrefs::LoadRecord<SvMission>(
        kKey, [this](const SvMission& stored) { kMembers.Copy(stored, *this); });
}

void SvMission::Save() {
    Engine::Debug::Log("Save: SvMission");
    StPlayerPrefs::SaveRecord(kKey, *this);
}

void SvMission::SetMax(int value) {
    if (max == value) return;
    max = value;
    // max is already assigned, so a listener that calls Max() gets the new value.
    onMax.Raise(value);
    Save();
}

}  // namespace Quarn::Save
