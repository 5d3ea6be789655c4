/*
 * Holds the language list and one PO table per language in a single shared state, and answers term
 * lookups from the table of the current language. Queries pass through EnsureLoaded, which tries
 * the default list once unless Load has already filled the state. Load parses the list, reads each
 * PO file and only then replaces the state. Get asks Find first and falls back to the term itself,
 * using the state's set of missing terms to warn once for each.
 */
#include "localization/Translations.h"

#include <set>

#include "engine/platform/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "localization/PoFile.h"

namespace Quarn::Localization {

namespace {

struct State {
    bool tried = false;  // the content has been read, or reading it has failed
    std::vector<Language> languages;
    std::vector<PoFile> files;  // beside languages
    // Index into both languages and files, or -1 when nothing is loaded or no language is enabled.
    int current = -1;
    std::set<std::string, std::less<>> warned;  // terms missing in the current language
};

State& state() {
    static State s;
    return s;
}

Engine::Notification<> languageChanged;

[[noreturn]] void Fail(const std::string& file, const Engine::SceneValue& at,
                       const std::string& what) {
    throw Engine::SceneError(file, at.line(), "", "", "", what);
}

// Keeps the trailing slash, so the result can be put straight before a file name:
// "i18n/languages.json" gives "i18n/", and a path without a slash gives an empty string.
std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::vector<Language> ReadList(std::string_view listPath) {
    const std::string file(listPath);
    const Engine::ParsedScene parsed = Engine::ParseSceneFile(listPath);
    const Engine::SceneValue* list = parsed.root.Get("languages");
    if (!list || !list->IsArray())
        Fail(file, parsed.root, "expected {\"languages\": [...]}, a list of languages");
    std::vector<Language> out;
    for (const Engine::SceneValue& entry : list->Items()) {
        if (!entry.IsObject()) Fail(file, entry, "a language is an object with a \"name\"");
        Language l;
        for (const auto& [key, value] : entry.Members()) {
            if (key == "name" || key == "displayName" || key == "file") {
                if (!value.IsString() || value.Text().empty())
                    Fail(file, value, "\"" + std::string(key) + "\" is a text that is not empty");
                (key == "name"   ? l.name
                 : key == "file" ? l.file
                                 : l.displayName) = value.AsString();
            } else if (key == "disabled") {
                if (!value.IsBool()) Fail(file, value, "\"disabled\" is true or false");
                l.disabled = value.AsBool();
            } else {
                Fail(file, value,
                     "unknown field \"" + std::string(key) +
                         "\" (a language has \"name\", \"displayName\", \"file\", \"disabled\")");
            }
        }
        if (l.name.empty() || l.file.empty())
            Fail(file, entry, "a language needs a \"name\" and a \"file\"");
        // Tested on the path as written in the list, before the folder is put in front of it
        // below.
        if (!Engine::Resources::IsInsidePath(l.file))
            Fail(file, entry, "the file of " + l.name + " must lie inside the list's folder");
        // Disabled entries count too, since names are what SetCurrentLanguage and Load search by.
        for (const Language& other : out) {
            if (other.name == l.name) Fail(file, entry, "two languages are named " + l.name);
        }
        if (l.displayName.empty()) l.displayName = l.name;
        // With the list at "i18n/languages.json", "en.po" becomes "i18n/en.po", the content path
        // PoFile::Read expects.
        l.file = FolderOf(listPath) + l.file;
        out.push_back(std::move(l));
    }
    return out;
}

void EnsureLoaded() {
    State& s = state();
    if (s.tried) return;
    // Set before reading, so a missing or broken list is reported once and not read again on every
    // lookup; Reset clears it.
    s.tried = true;
    try {
        // With an error code, exists returns false on a file system error instead of throwing.
        std::error_code missing;
        if (!std::filesystem::exists(Engine::Content::Resolve(Translations::kListPath), missing)) {
            // Content made for a test or a tool may have no texts at all.
            Engine::Debug::Log("Localization: the content has no " +
                               std::string(Translations::kListPath) +
                               ", so every term shows as it is");
            return;
        }
        Translations::Load();
    } catch (const Engine::SceneError& e) {
        // The state is still empty here, so terms go on showing as themselves. A direct caller of
        // Load gets the exception instead.
        Engine::Debug::LogError(std::string("Localization: ") + e.what());
    }
}

}  // namespace

Engine::Notification<>& Translations::onLanguageChanged = languageChanged;

void Translations::Load(std::string_view listPath) {
    // Everything that can find a fault in the content fills locals first; a SceneError from here
    // leaves the loaded languages untouched.
    std::vector<Language> languages = ReadList(listPath);
    std::vector<PoFile> files;
    files.reserve(languages.size());
    for (const Language& l : languages) files.push_back(PoFile::Read(l.file));

    State& s = state();
    // A copy, because the list holding this name is replaced just below.
    const std::string previous = s.current >= 0 ? s.languages[std::size_t(s.current)].name : "";
    s.tried = true;
    s.languages = std::move(languages);
    s.files = std::move(files);
    s.warned.clear();
    s.current = -1;
    // The first enabled language is taken, then given up if a later one bears the previous name.
    // With A, B, C enabled and B previous, current goes 0, 1 and stays 1; if B is now disabled, it
    // stays 0.
    for (std::size_t i = 0; i < s.languages.size(); ++i) {
        if (s.languages[i].disabled) continue;
        if (s.current < 0 || s.languages[i].name == previous) s.current = static_cast<int>(i);
    }
}

void Translations::Reset() {
    // Also ends the life of whatever Languages, CurrentLanguage or Find returned from the old
    // state.
    state() = State{};
}

const std::vector<Language>& Translations::Languages() {
    EnsureLoaded();
    return state().languages;
}

const std::string& Translations::CurrentLanguage() {
    EnsureLoaded();
    static const std::string none;
    const State& s = state();
    return s.current >= 0 ? s.languages[static_cast<std::size_t>(s.current)].name : none;
}

void Translations::SetCurrentLanguage(std::string_view name) {
    EnsureLoaded();
    State& s = state();
    for (std::size_t i = 0; i < s.languages.size(); ++i) {
        const Language& l = s.languages[i];
        if (l.name != name) continue;
        if (l.disabled) {
            Engine::Debug::LogError("Localization: the language " + l.name +
                                    " is disabled; the current language stays " +
                                    CurrentLanguage());
            return;
        }
        // Choosing the current language again raises nothing and keeps the warnings already given.
        if (static_cast<int>(i) == s.current) return;
        // Index and warnings change before the event, so a listener that calls Get already
        // receives the new language's texts.
        s.current = static_cast<int>(i);
        s.warned.clear();
        onLanguageChanged.Raise();
        return;
    }
    Engine::Debug::LogError("Localization: no language is named \"" + std::string(name) +
                            "\"; the current language stays " + CurrentLanguage());
}

// The pointer leads into the loaded table, so it must not be kept across Load or Reset.
const std::string* Translations::Find(std::string_view term) {
    EnsureLoaded();
    const State& s = state();
    if (s.current < 0) return nullptr;
    const auto& table = s.files[static_cast<std::size_t>(s.current)].translations;
    const auto it = table.find(term);
    return it == table.end() ? nullptr : &it->second;
}

std::string Translations::Get(std::string_view term) {
    if (const std::string* text = Find(term)) return *text;
    State& s = state();
    // An empty term comes back empty without a warning.
    if (!term.empty() && s.warned.find(term) == s.warned.end()) {
        s.warned.emplace(term);
        const std::string& language = CurrentLanguage();
        Engine::Debug::LogWarning("Localization: no translation of \"" + std::string(term) +
                                  "\" in " + (language.empty() ? "any language" : language));
    }
    return std::string(term);
}

}  // namespace Quarn::Localization
