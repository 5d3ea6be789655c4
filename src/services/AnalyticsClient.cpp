/*
 * Turns a screen name into a form-encoded hit and posts it in the background. LogScreen() checks
 * that the client may send, ScreenViewHit() builds the body from the configured fields, and Send()
 * waits for the answer in a coroutine. The fields are read at each call, so they must be set
 * before the first screen is logged.
 */
#include "services/AnalyticsClient.h"

#include <cctype>

#include "engine/net/Download.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

namespace Quarn {

std::string FormEncode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Bytes are read as unsigned because a negative char would be invalid for isalnum and would
    // index before the hex table.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // High four bits first: a space (0x20) becomes %20, and a two-byte UTF-8 letter such
            // as C3 A9 becomes %C3%A9.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void AnalyticsClient::Start() {
    started = true;
}

std::string AnalyticsClient::ScreenViewHit(const std::string& screenName) const {
    // The tracking code of the platform this build runs on.
    return "v=1&tid=" + FormEncode(androidTrackingCode) +
           "&cid=" + FormEncode(Engine::Device::DeviceUniqueIdentifier()) +
           "&t=screenview&an=" + FormEncode(productName) + "&aid=" + FormEncode(bundleIdentifier) +
           "&av=" + FormEncode(bundleVersion) + "&cd=" + FormEncode(screenName);
}

void AnalyticsClient::LogScreen(const std::string& screenName) {
    // A screen logged before Start() is dropped, not queued for later.
    if (!started || endpoint.empty()) return;
    StartRoutine(Send(ScreenViewHit(screenName)));
}

// The body is taken by value so that the coroutine owns it; a reference would point at the
// caller's temporary.
Engine::Routine AnalyticsClient::Send(std::string body) {
    auto hit =
        Engine::Download::Post(endpoint, std::move(body), "application/x-www-form-urlencoded");
    co_await Engine::WaitForDownload(hit);
    if (!hit->error().empty())
        Engine::Debug::LogWarning("Analytics: a screen view was dropped: " + hit->error());
}

void AnalyticsClient::Bind(Engine::TypeBuilder<AnalyticsClient>& type) {
    type.Field("androidTrackingCode", &AnalyticsClient::androidTrackingCode)
        .Field("IOSTrackingCode", &AnalyticsClient::IOSTrackingCode)
        .Field("otherTrackingCode", &AnalyticsClient::otherTrackingCode)
        .Field("productName", &AnalyticsClient::productName)
        .Field("bundleIdentifier", &AnalyticsClient::bundleIdentifier)
        .Field("bundleVersion", &AnalyticsClient::bundleVersion)
        .Field("endpoint", &AnalyticsClient::endpoint)
        .Method("LogScreen", &AnalyticsClient::LogScreen);
}

namespace {
const Engine::Registered<AnalyticsClient> registered("AnalyticsClient");
}

}  // namespace Quarn
