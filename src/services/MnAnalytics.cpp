/*
 * Fills in the analytics client and passes screen names on to it. Register() subscribes to the
 * loader's screen views, copies ids and application details into the client and then activates its
 * object. The platform id table must be loaded by then, because a key it lacks becomes an empty
 * text here.
 */
#include "services/MnAnalytics.h"

#include "core/MnLoader.h"
#include "engine/platform/Application.h"
#include "services/MnIdPlatform.h"

namespace Quarn {

void MnAnalytics::Register() {
    Singleton::Register();
    // A duplicate stops here; otherwise a screen view would be reported twice and the client
    // configured again.
    if (ins.Get() != this) return;
    MnLoader::onScreenView.Add(this, [this](const std::string& name) { LogScreen(name); });
    if (!googleAnalytics) {
        Engine::Debug::LogError("MnAnalytics: no analytics client is set");
        return;
    }
    AnalyticsClient& client = *googleAnalytics;
    const std::string tracking = MnIdPlatform::GetIdPlatform("Google-idAnalytics").value_or("");
    client.androidTrackingCode = client.IOSTrackingCode = client.otherTrackingCode = tracking;
    // Without this entry the endpoint is empty and the client drops its hits silently.
    client.endpoint = MnIdPlatform::GetIdPlatform("Google-urlAnalytics").value_or("");
    client.productName = Engine::Application::ProductName();
    client.bundleIdentifier = Engine::Application::Identifier();
    version = Engine::Application::Version() + " " + Engine::Application::Platform();
    Engine::Debug::Log(version);
    client.bundleVersion = version;
    // Activation comes last because it lets the client start, and by then its fields must be
    // complete.
    client.gameObject().SetActive(true);
}

void MnAnalytics::OnDestroy() {
    MnLoader::onScreenView.Remove(this);
}

void MnAnalytics::LogScreen(const std::string& screenName) {
    if (googleAnalytics) googleAnalytics->LogScreen(screenName);
}

void MnAnalytics::Bind(Engine::TypeBuilder<MnAnalytics>& type) {
    type.Field("googleAnalytics", &MnAnalytics::googleAnalytics)
        .Method("LogScreen", &MnAnalytics::LogScreen);
}

void AnalyticsHelper::LogScreen(const std::string& screenName) {
    // Scene controls can call this in a scene without an analytics manager; the screen is then not
    // reported.
    if (MnAnalytics::ins) MnAnalytics::ins->LogScreen(screenName);
}

void AnalyticsHelper::Bind(Engine::TypeBuilder<AnalyticsHelper>& type) {
    type.Method("LogScreen", &AnalyticsHelper::LogScreen);
}

namespace {
const Engine::Registered<MnAnalytics> registered("MnAnalytics");
const Engine::Registered<AnalyticsHelper> helper("AnalyticsHelper");
}  // namespace

}  // namespace Quarn
