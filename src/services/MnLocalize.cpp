/*
 * Carries a change of language from the translation package to the texts on screen. The registered
 * manager raises onLocalize, and each LocalizeText that has woken looks its key up again and
 * updates its widget.
 */
#include "services/MnLocalize.h"

#include "engine/object/GameObject.h"
#include "localization/Translations.h"

namespace Quarn {

using Localization::Translations;

std::string MnLocalize::Get(std::string_view key) {
    return Translations::Get(key);
}

void MnLocalize::Register() {
    Singleton<MnLocalize>::Register();
    // A duplicate goes at the end of the frame; until then it must not relay a second time.
    if (ins.Get() != this) return;
    Translations::onLanguageChanged.Add(this, Relay);
    // Remembers that this instance subscribed, so that OnDestroy() of a duplicate, which never
    // did, leaves the relay alone.
    relaying_ = true;
}

void MnLocalize::OnDestroy() {
    if (relaying_) Translations::onLanguageChanged.Remove(this);
}

void LocalizeText::Awake() {
    text_ = gameObject().GetComponent<Engine::Text>();
    // Subscribed from Awake() to OnDestroy(), so a disabled text still follows a change of
    // language.
    MnLocalize::onLocalize.Add(this, &LocalizeText::Refresh);
}

void LocalizeText::OnEnable() {
    if (refreshOnEnable) Refresh();
}

void LocalizeText::OnDestroy() {
    MnLocalize::onLocalize.Remove(this, &LocalizeText::Refresh);
}

void LocalizeText::Refresh() {
    // The handle is empty when the object has no text widget; the refresh then does nothing.
    if (text_) text_->SetText(MnLocalize::Get(key));
}

void LocalizeText::Bind(Engine::TypeBuilder<LocalizeText>& type) {
    type.Field("key", &LocalizeText::key)
        .Field("refreshOnEnable", &LocalizeText::refreshOnEnable)
        .Method("SetKey", &LocalizeText::SetKey)
        .Method("Refresh", &LocalizeText::Refresh);
}

namespace {
const Engine::Registered<MnLocalize> registeredManager("MnLocalize");
const Engine::Registered<LocalizeText> registeredText("LocalizeText");
}  // namespace

}  // namespace Quarn
