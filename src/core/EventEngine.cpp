/*
 * Passes notifications of the level loader and the game clock on to hooks of a scene component.
 * Each Register gives Follow the notification, the wanted state and the handler to run, so one
 * line serves both subscribing and unsubscribing. The handlers hold this, so a subscription must
 * not outlive its component.
 */
#include "core/EventEngine.h"

#include "core/MnLoader.h"
#include "core/MnTime.h"

namespace Quarn::Tool::EventEngine {

void OnLevelLoadStartEarly::Register(bool value) {
    Follow(MnLoader::onLevelLoadStartEarly, value, [this] { onCondition.Raise(); });
}

void OnLevelLoadStartEarly::Bind(Engine::TypeBuilder<OnLevelLoadStartEarly>& type) {
    type.Base<OnEventBase>().Field("onCondition", &OnLevelLoadStartEarly::onCondition);
}

void OnLevelLoadFinish::Register(bool value) {
    Follow(MnLoader::onLevelLoadFinish, value, [this] { eventHook.Raise(); });
}

void OnLevelLoadFinish::Bind(Engine::TypeBuilder<OnLevelLoadFinish>& type) {
    type.Base<OnEventBase>().Field("eventHook", &OnLevelLoadFinish::eventHook);
}

void OnLevelLoadFinishLate::Register(bool value) {
    Follow(MnLoader::onLevelLoadFinishLate, value, [this] { eventHook.Raise(); });
}

void OnLevelLoadFinishLate::Bind(Engine::TypeBuilder<OnLevelLoadFinishLate>& type) {
    type.Base<OnEventBase>().Field("eventHook", &OnLevelLoadFinishLate::eventHook);
}

// onCondition comes first with the value, then exactly one of the two plain hooks.
void OnPaused::Relay(bool value) {
    onCondition.Raise(value);
    (value ? onTrue : onFalse).Raise();
}

void OnPaused::Register(bool value) {
    Follow(MnTime::onPause, value, [this](bool paused) { Relay(paused); });
    // SetPause raises nothing for an unchanged state, so a relay enabled during a pause would
    // otherwise stay silent until the game resumes. With isPaused true, onCondition gets true and
    // then onTrue is raised.
    if (value) Relay(MnTime::isPaused);
}

void OnPaused::Bind(Engine::TypeBuilder<OnPaused>& type) {
    type.Base<OnEventBase>()
        .Field("onCondition", &OnPaused::onCondition)
        .Field("onTrue", &OnPaused::onTrue)
        .Field("onFalse", &OnPaused::onFalse);
}

namespace {
const Engine::Registered<OnLevelLoadStartEarly> startEarly("OnLevelLoadStartEarly");
const Engine::Registered<OnLevelLoadFinish> finish("OnLevelLoadFinish");
const Engine::Registered<OnLevelLoadFinishLate> finishLate("OnLevelLoadFinishLate");
const Engine::Registered<OnPaused> paused("OnPaused");
}  // namespace

}  // namespace Quarn::Tool::EventEngine
