#pragma once
// A world with a data folder of its own, a loopback HTTP server, and the platform id table
// written from entries the test gives (URLs naming the server's paths).
#include <map>
#include <string>

#include "engine/net/Download.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "services/MnIdPlatform.h"
#include "support/HttpServer.h"
#include "support/WorldFixture.h"

namespace Quarn::Testing {

class ServicesTest : public Engine::Testing::WorldTest {
protected:
    ServicesTest() {
        Engine::Storage::SetDataDir(data.path());
        Engine::PlayerPrefs::Reload();
    }
    ~ServicesTest() override {
        Engine::Download::Shutdown();
        MnIdPlatform::infoIdPlatform = {};
    }

    // Writes the id table resource and reads it as the manager does when it wakes.
    void WriteIds(const std::map<std::string, std::string>& ids) {
        std::string xml = "<ArrayOfInfoIdPlatform>";
        for (const auto& [key, value] : ids) {
            xml += "<InfoIdPlatform><key>" + key + "</key><idAndroid>" + value +
                   "</idAndroid></InfoIdPlatform>";
        }
        WriteContent("resources/InfoIdPlatform.xml", xml + "</ArrayOfInfoIdPlatform>");
        MnIdPlatform::Initalize();
    }

    // Frames (at most ten seconds of them) until the condition holds.
    template <class F>
    bool RunUntil(F condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.Frame();
            std::this_thread::yield();
        }
        return true;
    }

    Engine::Testing::TempDir data;
    Engine::Testing::HttpServer http;
};

}  // namespace Quarn::Testing
