#pragma once
// Device information, read from the machine where Linux gives it. Graphics memory, shader level
// and screen size have headless defaults until a window reports real ones. Tests override the
// whole record.
#include <optional>
#include <string>

namespace Quarn::Engine {

struct DeviceInfo {
    int processorCount = 1;
    int systemMemorySize = 0;      // MB
    int graphicsMemorySize = 512;  // MB
    int graphicsShaderLevel = 30;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::string deviceUniqueIdentifier;  // lower-case hex
    std::string deviceModel = "PC";
    std::string operatingSystem = "Linux";
    bool supportsGyroscope = false;
};

class Device {
public:
    // The override if one is set, else what was read from the machine (read once). The
    // reference is good until the next Override or ResetOverride.
    static const DeviceInfo& Info();
    static void Override(const DeviceInfo& info);
    static void ResetOverride();
    // A window reports its screen size here, and whether the machine has a tilt sensor.
    static void SetScreenSize(int width, int height);
    static void SetSupportsGyroscope(bool value);
    // How long the screen stays lit without input: seconds, or one of these.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int SleepTimeout();
    static void SetSleepTimeout(int value);

    static int ProcessorCount() { return Info().processorCount; }
    static int SystemMemorySize() { return Info().systemMemorySize; }
    static int GraphicsMemorySize() { return Info().graphicsMemorySize; }
    static int GraphicsShaderLevel() { return Info().graphicsShaderLevel; }
    static int ScreenWidth() { return Info().screenWidth; }
    static int ScreenHeight() { return Info().screenHeight; }
    static const std::string& DeviceUniqueIdentifier() { return Info().deviceUniqueIdentifier; }
    static bool SupportsGyroscope() { return Info().supportsGyroscope; }

    // What the machine reports, ignoring any override.
    static DeviceInfo ReadMachine();
    // The stable id derived from a machine id: a keyed SHA-256, first 32 hex digits, so the
    // raw machine id never leaves the process.
    static std::string IdFromMachineId(const std::string& machineId);
};

}  // namespace Quarn::Engine
