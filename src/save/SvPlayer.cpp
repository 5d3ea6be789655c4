/*
 * Changes the player's values and stores them as one record. A setter compares, assigns, raises
 * its notification and saves, in that order. Load instead copies the fields straight in without
 * those notifications, so a display has to read the values again after a load.
 */
#include "save/SvPlayer.h"

#include "engine/platform/Log.h"
#include "save/StPlayerPrefs.h"

namespace Quarn::Save {

using Serialization::Generic::StSerializer;
using Serialization::Generic::ValueList;

Engine::Notification<const std::string&> SvPlayer::onNick;
Engine::Notification<int> SvPlayer::onCash;
Engine::Notification<int> SvPlayer::onGold;
Engine::Notification<int> SvPlayer::onScore;
Engine::Notification<int> SvPlayer::onEnergy;
Engine::Notification<int> SvPlayer::onExp;
Engine::Notification<int> SvPlayer::onLevel;
Engine::Notification<std::uint8_t> SvPlayer::onLastBody;

namespace {
[[maybe_unused]] const bool registered = (StSerializer::Register<SvPlayer>(), true);
constexpr auto kMembers = SvPlayer::Members();
}  // namespace

SvPlayer::SvPlayer(const ValueList& info) {
    kMembers.Read(info, *this);
}

void SvPlayer::GetObjectData(ValueList& info) const {
    kMembers.Write(*this, info);
}

void SvPlayer::Load() {
    Engine::Debug::Log("Load: SvPlayer");
    StPlayerPrefs::LoadRecord<SvPlayer>(
        kKey, [this](const SvPlayer& stored) { kMembers.Copy(stored, *this); });
}

void SvPlayer::Save() {
    Engine::Debug::Log("Save: SvPlayer");
    StPlayerPrefs::SaveRecord(kKey, *this);
}

void SvPlayer::SetNick(const Serialization::Generic::Text& value) {
    // A null or empty nick is ignored, so a nick once set can't be cleared through here.
    if (!value || value->empty() || value == nick) return;
    nick = value;
    onNick.Raise(*nick);
    Save();
}

void SvPlayer::SetInt(int& field, int value, Engine::Notification<int>& notification) {
    // With cash at 5000, setting 5000 neither notifies nor saves; setting 4900 does both.
    if (field == value) return;
    field = value;
    // Raised after the assignment so that a listener reading the field sees the new value.
    notification.Raise(value);
    Save();
}

void SvPlayer::SetCash(int value) {
    SetInt(cash, value, onCash);
}
void SvPlayer::SetGold(int value) {
    SetInt(gold, value, onGold);
}
void SvPlayer::SetScore(int value) {
    SetInt(score, value, onScore);
}
void SvPlayer::SetEnergy(int value) {
    SetInt(energy, value, onEnergy);
}
void SvPlayer::SetExp(int value) {
    SetInt(exp, value, onExp);
}
void SvPlayer::SetLevel(int value) {
    SetInt(level, value, onLevel);
}

void SvPlayer::SetLastBody(std::uint8_t value) {
    // The same steps as SetInt, written out because this field and its notification use
    // std::uint8_t, not int.
    if (lastBody == value) return;
    lastBody = value;
    onLastBody.Raise(value);
    Save();
}

}  // namespace Quarn::Save
