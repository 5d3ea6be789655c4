/*
 * Maps a bool onto the integer a preference flag is stored as: reading takes any nonzero number as
 * true and passes the result on to the hooks, writing stores 1 or 0. The two components share
 * nothing but the preference store, so a written flag reaches a reader only under the same key and
 * at its next Get.
 */
#include "save/PlayerPrefsBool.h"

#include "engine/platform/PlayerPrefs.h"

namespace Quarn::Tool {

void PlayerPrefsGetBool::Get() {
    // The last result is the next default: with value true and no entry stored, GetInt is given 1
    // and value stays true.
    value = Engine::PlayerPrefs::GetInt(key, value ? 1 : 0) != 0;
    onCondition.Raise(value);
    // Read again after onCondition has run, so a listener that changes value also decides which
    // hook follows.
    if (value)
        onTrue.Raise();
    else
        onFalse.Raise();
}

void PlayerPrefsGetBool::Bind(Engine::TypeBuilder<PlayerPrefsGetBool>& type) {
    type.Field("key", &PlayerPrefsGetBool::key)
        .Field("value", &PlayerPrefsGetBool::value)
        .Field("onCondition", &PlayerPrefsGetBool::onCondition)
        .Field("onTrue", &PlayerPrefsGetBool::onTrue)
        .Field("onFalse", &PlayerPrefsGetBool::onFalse)
        .Method("Get", &PlayerPrefsGetBool::Get);
}

void PlayerPrefsSetBool::Set(bool value) {
    Engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
    Engine::PlayerPrefs::Save();
}

void PlayerPrefsSetBool::Bind(Engine::TypeBuilder<PlayerPrefsSetBool>& type) {
    type.Field("key", &PlayerPrefsSetBool::key).Method("Set", &PlayerPrefsSetBool::Set);
}

namespace {
const Engine::Registered<PlayerPrefsGetBool> registeredGet("PlayerPrefsGetBool");
const Engine::Registered<PlayerPrefsSetBool> registeredSet("PlayerPrefsSetBool");
}  // namespace

}  // namespace Quarn::Tool
