#pragma once
// Analytics: configures the client from the platform id table and the application's identity,
// then reports screen views, among them every level that comes in.
#include <string>

#include "core/Singleton.h"
#include "engine/reflect/Reflection.h"
#include "services/AnalyticsClient.h"

namespace Quarn {

class MnAnalytics : public Singleton<MnAnalytics> {
public:
    Engine::Handle<AnalyticsClient> googleAnalytics;

    void LogScreen(const std::string& screenName);
    // Events are not reported.
    void LogEvent(const std::string&, const std::string&, const std::string&) {}
    void LogEvent(const std::string&, const std::string&, long long) {}
    void LogEvent(const std::string&, float, const std::string&) {}
    void LogEvent(const std::string&, float, long long) {}

    const std::string& Version() const { return version; }
    void OnDestroy() override;
    static void Bind(Engine::TypeBuilder<MnAnalytics>& type);

protected:
    void Register() override;

private:
    std::string version;
};

// Lets scene controls report screens.
class AnalyticsHelper : public Engine::Component {
public:
    void LogScreen(const std::string& screenName);
    void LogEvent(const std::string&, const std::string&, const std::string&) {}
    void LogEvent(const std::string&, const std::string&, long long) {}
    static void Bind(Engine::TypeBuilder<AnalyticsHelper>& type);
};

}  // namespace Quarn
