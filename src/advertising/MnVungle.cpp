/*
 * Initialises the video network once its manager starts and forwards application pauses to it;
 * VungleVideo units then work with that same network object. The second manager here only writes
 * two log lines.
 */
#include "advertising/MnVungle.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "publisher/AdNetworks.h"
#include "services/MnIdPlatform.h"

namespace Quarn::Advert {

void MnVungle::Start() {
    Engine::Debug::Log("Init MnVungle");
    // One id serves the network's three platforms.
    Publisher::VideoNetwork::Current().Init(MnIdPlatform::GetIdPlatform(key).value_or(""));
}

void MnVungle::OnApplicationPause(bool paused) {
    // A disabled manager forwards neither pause nor resume.
    if (!enabled()) return;
    auto& network = Publisher::VideoNetwork::Current();
    if (paused)
        network.OnPause();
    else
        network.OnResume();
}

void MnVungle::Bind(Engine::TypeBuilder<MnVungle>& type) {
    type.Field("key", &MnVungle::key);
}

void MnAdColony::Start() {
    Engine::Debug::Log("Init MnAdColony");
    // Only the version varies, the store part being fixed text: version 1.2 logs
    // "version:1.2,store:google".
    Engine::Debug::Log("version:" + Engine::Application::Version() + ",store:google");
}

void MnAdColony::Bind(Engine::TypeBuilder<MnAdColony>& type) {
    type.Field("currentZone", &MnAdColony::currentZone);
}

namespace {
const Engine::Registered<MnVungle> vungle("MnVungle");
const Engine::Registered<MnAdColony> adColony("MnAdColony");
}  // namespace

}  // namespace Quarn::Advert
