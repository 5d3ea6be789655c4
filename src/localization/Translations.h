#pragma once
// The localisation package: the game's texts by term, in the language the player chose.
//
// The content's "i18n/languages.json" lists the languages in the order the settings offer them,
// each with its name ("ENGLISH"), its display name, its gettext PO file beside the list and
// whether it is disabled (kept, but not offered). The list and every file are read on first use,
// or up front by Load, which reports a broken file as a load error.
//
// A translation is shown as it is written, placeholders such as "{[0]}" included: they are
// filled in by the formatting code. A term without a translation in the current language shows
// as the term itself, with one warning per term until the language changes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/containers/Notification.h"

namespace Quarn::Localization {

struct Language {
    std::string name;         // "ENGLISH": what the game and the settings call it
    std::string displayName;  // "English": what a player reads
    std::string file;         // the content path of its PO file
    bool disabled = false;
};

class Translations {
public:
    static constexpr std::string_view kListPath = "i18n/languages.json";

    // Reads the language list and every language's PO file, checking all of them before
    // anything changes; a SceneError names the file and line of the first fault. The current
    // language stays when the new list holds it, else it becomes the first enabled language.
    static void Load(std::string_view listPath = kListPath);
    // Forgets every language, so that the next use reads the content again.
    static void Reset();

    static const std::vector<Language>& Languages();
    // The current language's name, or empty when the content lists none.
    static const std::string& CurrentLanguage();
    // An unknown or disabled name is an error line and changes nothing; a change of language
    // raises onLanguageChanged.
    static void SetCurrentLanguage(std::string_view name);

    // The term's translation in the current language, or the term itself.
    static std::string Get(std::string_view term);
    // The translation, or null when the current language has none (no warning).
    static const std::string* Find(std::string_view term);

    // Raised after every change of the current language.
    static Engine::Notification<>& onLanguageChanged;
};

}  // namespace Quarn::Localization
