// Microphone capture through SDL's disk audio driver, which records from a file of raw samples:
// with no file it has no microphone to open.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "client/MicrophoneCapture.h"
#include "engine/input/Microphone.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Quarn::Client {
namespace {

using namespace Engine;

class MicrophoneCaptureTest : public ::testing::Test {
protected:
    MicrophoneCaptureTest() {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILEIN", (dir.path() / "heard.raw").c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    ~MicrophoneCaptureTest() override {
        Microphone::Reset();
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILEIN", "SDL_DISKAUDIODELAY"})
            ::unsetenv(name);
    }

    Testing::TempDir dir;
    Testing::LogCapture log;
};

TEST_F(MicrophoneCaptureTest, WithoutAMicrophoneItReadsSilenceAndSaysSoOnce) {
    MicrophoneCapture capture;
    EXPECT_FALSE(capture.capturing());
    EXPECT_TRUE(Microphone::Devices().empty());
    capture.Poll();
    std::vector<float> heard(256, 1);
    Microphone::GetData(heard);
    Microphone::GetData(heard);
    EXPECT_EQ(heard, std::vector<float>(256, 0));
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0);
    EXPECT_TRUE(log.Has(LogType::Log, "Microphone: no capture device; it reads silence"));
    int told = 0;
    for (const auto& line : log.lines())
        told += line.text == "Microphone: no capture device; it reads silence";
    EXPECT_EQ(told, 1);
}

TEST_F(MicrophoneCaptureTest, WhatTheMicrophoneHearsReachesTheEngine) {
    // Two seconds of a level of 0.5, more than the test waits for.
    std::vector<float> level(2 * MicrophoneCapture::kRate, 0.5f);
    std::ofstream(dir.path() / "heard.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(level.data()),
               static_cast<std::streamsize>(level.size() * sizeof(float)));
    MicrophoneCapture capture;
    ASSERT_TRUE(capture.capturing());
    EXPECT_FALSE(Microphone::Devices().empty());
    // The driver records on its own thread; what it recorded arrives with the next poll.
    std::vector<float> heard(Microphone::kKept);
    for (int waited = 0; waited < 5000 && heard.front() == 0; ++waited) {
        SDL_Delay(1);
        capture.Poll();
        Microphone::GetData(heard);
    }
    EXPECT_EQ(heard, std::vector<float>(Microphone::kKept, 0.5f));
    EXPECT_EQ(log.Count(LogType::Log), 0);
}

}  // namespace
}  // namespace Quarn::Client
