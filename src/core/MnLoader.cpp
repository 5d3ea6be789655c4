/*
 * Runs a level change as one coroutine: LoadLevel starts LevelChange, which raises the
 * notifications, switches the loading screen and polls the load operation for its progress.
 * asyncLoad is set only while that operation runs, and both methods test it. The state that others
 * read is static, while the operation belongs to the instance.
 */
#include "core/MnLoader.h"

#include <filesystem>

#include "core/MnTime.h"
#include "engine/reflect/FieldRules.h"
#include "engine/world/Time.h"

namespace Quarn {

void MnLoader::Start() {
    delay = defaultDelay;
}

void MnLoader::LoadLevel(int value, bool show) {
    if (asyncLoad) return;
    Engine::Debug::Log("LoadLevel: " + std::to_string(value));
    showDefault = show;
    UpdateProgress(0);
    StartRoutine(LevelChange(value));
}

void MnLoader::LoadLevel(const std::string&, bool) {}

void MnLoader::UpdateProgress(float value) {
    if (progress != value) progress = value;
}

void MnLoader::SetLoadingScreen(bool value) {
    // Set to 1 on showing and on hiding alike, so a slowed or stopped engine clock does not carry
    // over into the new level.
    Engine::Time::SetTimeScale(1);
    isScreen = value;
    // With showDefault false this disables the loader while LevelChange still runs; the routine
    // relies on disabling alone not ending it.
    SetEnabled(value);
    if (refLoadingScreen) refLoadingScreen->SetActive(value);
}

void MnLoader::LevelLoadFinish() {
    Engine::Debug::Log("LevelLoadFinish: " + std::to_string(loadedLevel));
    const int active = Engine::Levels::Active();
    if (active >= 0 && active < Engine::Levels::Count()) {
        onScreenView.Raise(std::filesystem::path(Engine::Levels::Path(active)).stem().string());
    }
    onLevelLoadFinish.Raise();
    // Comes after the notification, so its listeners still see the old pause state.
    MnTime::SetPause(false);
}

Engine::Routine MnLoader::LevelChange(int value) {
    Engine::Debug::Log("OnLevelLoadStartEarly");
    onLevelLoadStartEarly.Raise();
    SetLoadingScreen(showDefault);
    co_await Engine::WaitForSecondsRealtime(delay);
    // asyncLoad is still empty during the wait, so two LoadLevel calls in that time both start a
    // routine. The first to wake sets it, and the other stops here while that load runs.
    if (asyncLoad) {
        Engine::Debug::Log("AnotherLoading exists!");
        co_return;
    }
    Engine::Debug::Log("OnLevelLoadStart");
    onLevelLoadStart.Raise();
    asyncLoad = Engine::Levels::LoadAsync(value);
    loadedLevel = value;
    while (!asyncLoad->isDone) {
        co_await Engine::WaitForEndOfFrame{};
        // Copied before isDone is tested again, so the final progress is published too.
        UpdateProgress(asyncLoad->progress);
    }
    // Read before the reset, which may free the operation.
    const bool failed = asyncLoad->failed;
    asyncLoad.reset();
    // A level that failed to load (its error is logged) did not come in: nothing announces it,
    // but the loading screen still goes, so the game is not left behind it.
    if (!failed) LevelLoadFinish();
    co_await Engine::WaitForSecondsRealtime(delay);
    Engine::Debug::Log("OnLevelLoadFinishLate");
    onLevelLoadFinishLate.Raise();
    SetLoadingScreen(false);
    delay = defaultDelay;
    showDefault = true;
    co_await Engine::NextFrame{};
}

void MnLoader::Bind(Engine::TypeBuilder<MnLoader>& type) {
    type.Field("refLoadingScreen", &MnLoader::refLoadingScreen)
        .Field("defaultDelay", &MnLoader::defaultDelay, &Engine::Rules::NotNegative);
}

namespace {
const Engine::Registered<MnLoader> registered("MnLoader");
}

}  // namespace Quarn
