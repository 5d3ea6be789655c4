#pragma once
// The analytics client: it sends each screen view as a Measurement Protocol screen-view hit, a
// POST to `endpoint`. With no endpoint it sends nothing. A hit that fails is dropped after one
// warning; nothing is retried. The client starts when its object becomes active, so the
// analytics manager configures it first.
#include <string>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"
#include "engine/world/Routine.h"

namespace Quarn {

class AnalyticsClient : public Engine::Component {
public:
    std::string androidTrackingCode;
    std::string IOSTrackingCode;
    std::string otherTrackingCode;
    std::string productName;
    std::string bundleIdentifier;
    std::string bundleVersion;
    std::string endpoint;

    void Start() override;
    void LogScreen(const std::string& screenName);
    // The body of a screen-view hit.
    std::string ScreenViewHit(const std::string& screenName) const;

    static void Bind(Engine::TypeBuilder<AnalyticsClient>& type);

private:
    Engine::Routine Send(std::string body);
    bool started = false;
};

// Percent-encodes a form value: letters, digits and -._~ stay, the rest become %XX.
std::string FormEncode(std::string_view value);

}  // namespace Quarn
