#include "save/SvMission.h"

#include "engine/platform/Log.h"
#include "save/StPlayerPrefs.h"
#include "save/TryGetValue.h"

namespace Quarn::Save {

using Serialization::Generic::StSerializer;
using Serialization::Generic::TryGetValue;
using Serialization::Generic::ValueList;

Engine::Notification<int> SvMission::onMax;

namespace {
[[maybe_unused]] const bool registered = (StSerializer::Register<SvMission>(), true);
}

SvMission::SvMission(const ValueList& info) {
    TryGetValue::TryGetInt(info, "max", max);
    TryGetValue::TryGetObject(info, "unlocked", unlocked);
    TryGetValue::TryGetObject(info, "score", score);
}

void SvMission::GetObjectData(ValueList& info) const {
    info.AddValue("max", max);
    info.AddValue("unlocked", unlocked);
    info.AddValue("score", score);
}

void SvMission::Load() {
    Engine::Debug::Log("Load: SvMission");
    StPlayerPrefs::LoadRecord<SvMission>(kKey, [this](const SvMission& stored) {
        max = stored.max;
        unlocked = stored.unlocked;
        score = stored.score;
    });
}

void SvMission::Save() {
    Engine::Debug::Log("Save: SvMission");
    StPlayerPrefs::SaveRecord(kKey, *this);
}

void SvMission::SetMax(int value) {
    if (max == value) return;
    max = value;
    onMax.Raise(value);
    Save();
}

}  // namespace Quarn::Save
