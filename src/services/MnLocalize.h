#pragma once
// Translated texts by term. MnLocalize relays the localisation package's change of language to
// `onLocalize`, which every translated text of the scene listens to; LocalizeText shows the
// translation of its term in the text widget on its object.
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/containers/Notification.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"

namespace Quarn {

class MnLocalize : public Singleton<MnLocalize> {
public:
    // Raised after every change of language, while a registered MnLocalize lives.
    static inline Engine::Notification<> onLocalize;

    // The term's translation in the current language, or the term itself.
    static std::string Get(std::string_view key);

    void OnDestroy() override;
    static void Bind(Engine::TypeBuilder<MnLocalize>&) {}

private:
    void Register() override;
    static void Relay() { onLocalize.Raise(); }

    bool relaying_ = false;
};

class LocalizeText : public Engine::Component {
public:
    std::string key;
    bool refreshOnEnable = false;

    // The shown text follows at the next refresh.
    void SetKey(const std::string& value) { key = value; }
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void Start() override { Refresh(); }
    void OnDestroy() override;
    static void Bind(Engine::TypeBuilder<LocalizeText>& type);

private:
    Engine::Handle<Engine::Text> text_;
};

}  // namespace Quarn
