#pragma once
// The device's screen at a given size for as long as it lives.
#include "engine/platform/Device.h"

namespace Quarn::Engine::Testing {

class ScreenSize {
public:
    ScreenSize(int width, int height) {
        DeviceInfo screen;
        screen.screenWidth = width;
        screen.screenHeight = height;
        Device::Override(screen);
    }
    ~ScreenSize() { Device::ResetOverride(); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;
};

}  // namespace Quarn::Engine::Testing
