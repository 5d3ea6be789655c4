/*
 * Passes changes of the player and profile records on to the components' own events. Register
 * hands its flag to Follow together with the lambda that forwards a change, and on true also
 * raises the record's present value. Cash and level share the Relay they inherit from
 * OnPlayerNumber, while name and sprite raise onCondition directly.
 */
#include "services/RecordRelays.h"

#include "save/MnSave.h"

namespace Quarn::Tool::EventEngine {

// Both events carry the same number: 1500 goes out as the int 1500 and then as the text "1500".
void OnPlayerNumber::Relay(int value) {
    eventInt.Raise(value);
    eventString.Raise(std::to_string(value));
}

void OnPlayerNumber::Bind(Engine::TypeBuilder<OnPlayerNumber>& type) {
    type.Base<OnEventBase>()
        .Field("eventInt", &OnPlayerNumber::eventInt)
        .Field("eventString", &OnPlayerNumber::eventString);
}

void OnPlayerCash::Register(bool value) {
    Follow(Save::SvPlayer::onCash, value, [this](int cash) { Relay(cash); });
    // MnSave::ins is read only when switching on, so it must be set by then; switching off does
    // not touch it here.
    if (value) Relay(MnSave::ins->player.Cash());
}

// Declares no fields of its own, since eventInt and eventString come with the base.
void OnPlayerCash::Bind(Engine::TypeBuilder<OnPlayerCash>& type) {
    type.Base<OnPlayerNumber>();
}

void OnPlayerLevel::Register(bool value) {
    Follow(Save::SvPlayer::onLevel, value, [this](int level) { Relay(level); });
    if (value) Relay(MnSave::ins->player.Level());
}

void OnPlayerLevel::Bind(Engine::TypeBuilder<OnPlayerLevel>& type) {
    type.Base<OnPlayerNumber>();
}

void OnProfileName::Register(bool value) {
    Follow(Save::SvProfile::onName, value,
           [this](const std::string& name) { onCondition.Raise(name); });
    // A profile without a name raises an empty string, so listeners are still called and can clear
    // an older text.
    if (value) onCondition.Raise(MnSave::ins->profile.Name().value_or(""));
}

void OnProfileName::Bind(Engine::TypeBuilder<OnProfileName>& type) {
    type.Base<OnEventBase>().Field("onCondition", &OnProfileName::onCondition);
}

void OnProfileSprite::Register(bool value) {
    Follow(Save::SvProfile::onSprite, value,
           [this](const std::shared_ptr<Engine::Sprite>& sprite) { onCondition.Raise(sprite); });
    if (value) onCondition.Raise(MnSave::ins->profile.Sprite());
}

void OnProfileSprite::Bind(Engine::TypeBuilder<OnProfileSprite>& type) {
    type.Base<OnEventBase>().Field("onCondition", &OnProfileSprite::onCondition);
}

namespace {
const Engine::Registered<OnPlayerNumber> number("OnPlayerNumber");
const Engine::Registered<OnPlayerCash> cash("OnPlayerCash");
const Engine::Registered<OnPlayerLevel> level("OnPlayerLevel");
const Engine::Registered<OnProfileName> name("OnProfileName");
const Engine::Registered<OnProfileSprite> sprite("OnProfileSprite");
}  // namespace

}  // namespace Quarn::Tool::EventEngine
