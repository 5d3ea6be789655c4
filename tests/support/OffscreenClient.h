#pragma once
// A window client in the test's own process, drawing off the screen (SDL's offscreen driver, no
// X needed) into a small window; the test is skipped where there is no OpenGL 3.3 off the screen
// or under the leak check. Each test's world and quality levels are put back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "client/Client.h"
#include "client/WindowError.h"
#include "engine/render/QualitySettings.h"
#include "support/GlUnderSanitizer.h"
#include "support/WorldFixture.h"

namespace Quarn::Client {

class OffscreenClientTest : public Engine::Testing::WorldTest {
protected:
    // The window's options, before the client opens it.
    virtual void Configure(ClientOptions&) {}

    void SetUp() override {
        if (Engine::Testing::kUnderLeakCheck) GTEST_SKIP() << Engine::Testing::kLeakCheckReason;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ClientOptions options;
        options.window = {.width = 160, .height = 120, .fullscreen = false, .vsync = false};
        Configure(options);
        try {
            client = std::make_unique<Client>(options);
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no OpenGL 3.3 off the screen here: " << e.what();
        }
    }
    void TearDown() override {
        Engine::World::Get().Reset();
        client.reset();
        Engine::QualitySettings::Reset();
    }
    std::unique_ptr<Client> client;
};

}  // namespace Quarn::Client
