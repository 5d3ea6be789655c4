/*
 * Passes level requests, by number or by name, to the shared loader, and sets the language to
 * English on waking.
 */
#include "ui/LoadLevel.h"

#include "core/MnLoader.h"
#include "localization/Translations.h"

namespace Quarn {

void LoadLevel::Awake() {
    Localization::Translations::SetCurrentLanguage("ENGLISH");
}

void LoadLevel::Load(int level) {
    MnLoader::ins->LoadLevel(level, true);
}

void LoadLevel::Load(const std::string& level) {
    MnLoader::ins->LoadLevel(level, true);
}

void LoadLevel::Bind(Engine::TypeBuilder<LoadLevel>& type) {
    // A bare &LoadLevel::Load would be ambiguous, so each cast picks one overload.
    type.Method("Load", static_cast<void (LoadLevel::*)(int)>(&LoadLevel::Load))
        .Method("LoadName", static_cast<void (LoadLevel::*)(const std::string&)>(&LoadLevel::Load));
}

namespace {
const Engine::Registered<LoadLevel> registered("LoadLevel");
}

}  // namespace Quarn
