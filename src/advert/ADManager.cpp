/*
 * Turns game events into by-name calls on the publisher's current activity. Each named request
 * passes through a ShowAD overload, which logs the method name before calling, so the log shows
 * the attempt even if the call fails. Instance() and Awake() share the static handle ins.
 */
#include "advert/ADManager.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/world/World.h"
#include "publisher/Activity.h"

namespace Quarn::Advert {

using Engine::Debug::Log;

ADManager& ADManager::Instance() {
    // The new component isn't taken from AddComponent's result: Awake must have set ins by the
    // time the dereference below runs.
    if (!ins) Engine::GameObject::Create("ADManager").AddComponent<ADManager>();
    return *ins.Get();
}

void ADManager::Awake() {
    Engine::DontDestroyOnLoad(gameObject());
    // A second component leaves ins on the first, though its own object is also kept across loads.
    if (!ins) ins = this;
    Log("不可删除单例广告类生成完毕");
}

void ADManager::ShowAD(const std::string& method) {
    Log(method);
    Publisher::Activity::Current().Call(method);
}

void ADManager::ShowAD(const std::string& method, const std::string& arg) {
    Log(method);
    Publisher::Activity::Current().Call(method, arg);
}

void ADManager::ShowAD(const std::string& method, const std::string& objectName,
                       const std::string& callback, const std::string& value) {
    Log(method);
    // The activity receives these by position, so their order matters.
    Publisher::Activity::Current().Call(method,
                                        std::vector<std::string>{objectName, callback, value});
}

void ADManager::ShowYS() {
    ShowAD("ShowYS");
    Log("原生调用成功");
}

void ADManager::ShowCtrl() {
    ShowAD("ShowCtrl");
    Log("ShowCtrl调用成功");
}

void ADManager::ShowPause() {
    ShowAD("ShowPause");
    Log("ShowPause调用成功");
}

void ADManager::ShowStartGame() {
    ShowAD("ShowStartGame");
    Log("ShowStartGame调用成功");
}

void ADManager::ShowDie() {
    ShowAD("ShowDie");
    Log("ShowDie调用成功");
}

void ADManager::ShowVideo(const std::string& name, const std::string& /*str*/,
                          const std::string& /*str1*/) {
    // The video's name is itself the activity method called.
    ShowAD(name);
    Log(name);
    Log("激励调用成功");
}

void ADManager::ShowVideo(const std::string& name, const std::string& /*str*/,
                          const std::string& /*str1*/, const std::string& arg) {
    ShowAD(name, arg);
    Log(name);
    Log("激励调用成功");
}

void ADManager::ExitGame() {
    // The activity's method is "Exit", while Bind exposes this one as "ExitGame".
    ShowAD("Exit");
    Log("退出游戏调用成功");
}

void ADManager::Bind(Engine::TypeBuilder<ADManager>& type) {
    // Only the operations without parameters are bound.
    type.Method("ShowYS", &ADManager::ShowYS)
        .Method("ShowCtrl", &ADManager::ShowCtrl)
        .Method("ShowPause", &ADManager::ShowPause)
        .Method("ShowStartGame", &ADManager::ShowStartGame)
        .Method("ShowDie", &ADManager::ShowDie)
        .Method("ExitGame", &ADManager::ExitGame);
}

namespace {
const Engine::Registered<ADManager> registered("ADManager");
}

}  // namespace Quarn::Advert
