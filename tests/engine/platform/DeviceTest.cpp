/*
 * Checks the description of the machine and the id made from it. Info is read from the hardware,
 * an override can stand in for all of it until it is reset, and the single getters follow
 * whichever is in force. The id is a keyed hash, compared with known digests so that it stays the
 * same from build to build.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/Device.h"

namespace Quarn::Engine {
namespace {

TEST(Device, ReadsTheMachine) {
    const DeviceInfo& info = Device::Info();
    // The standard lets hardware_concurrency return 0 when it cannot tell, which has to be
    // reported as one processor.
    EXPECT_EQ(info.processorCount,
              static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    EXPECT_GT(info.systemMemorySize, 0);
    EXPECT_GT(info.graphicsMemorySize, 0);
    EXPECT_GT(info.screenWidth, 0);
    EXPECT_GT(info.screenHeight, 0);
    EXPECT_EQ(info.deviceUniqueIdentifier.size(), 32u);
    EXPECT_EQ(info.deviceUniqueIdentifier.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Stable within the run and derived, not random, when the machine has an id.
    EXPECT_EQ(Device::ReadMachine().deviceUniqueIdentifier, info.deviceUniqueIdentifier);
}

TEST(Device, IdIsAKeyedHashOfTheMachineId) {
    const std::string a = Device::IdFromMachineId("0123456789abcdef0123456789abcdef");
    EXPECT_EQ(a, Device::IdFromMachineId("0123456789abcdef0123456789abcdef"));
    EXPECT_NE(a, Device::IdFromMachineId("0123456789abcdef0123456789abcdee"));
    // The raw machine id must not show through in the result, not even half of it.
    EXPECT_EQ(a.find("0123456789abcdef"), std::string::npos);
    // Against sha256sum of "com.quarn.tarnwick:" and the id, across one and two blocks.
    EXPECT_EQ(Device::IdFromMachineId(""), "5de4e9d62968c0c3d4711992c558553e");
    // The prefix has 19 bytes, so this is 56 in all. SHA-256 padding needs 9 more, which no longer
    // fit into one block of 64.
    EXPECT_EQ(Device::IdFromMachineId(std::string(37, 'b')), "c57ee5abcbcd29919aa02d9ed6768e32");
    // 119 bytes and 9 of padding fill two blocks exactly.
    EXPECT_EQ(Device::IdFromMachineId(std::string(100, 'a')), "808e8730b08ded04dac0e384df57f42a");
}

TEST(Device, OverrideReplacesEverythingUntilReset) {
    // Copied, so that it still holds the machine's values while the override is in force.
    const DeviceInfo machine = Device::Info();
    DeviceInfo fake;
    fake.processorCount = 2;
    fake.systemMemorySize = 1024;
    fake.graphicsMemorySize = 256;
    fake.graphicsShaderLevel = 20;
    fake.screenWidth = 800;
    fake.screenHeight = 480;
    fake.deviceUniqueIdentifier = "test-device";
    fake.supportsGyroscope = true;
    Device::Override(fake);
    EXPECT_EQ(Device::ProcessorCount(), 2);
    EXPECT_EQ(Device::SystemMemorySize(), 1024);
    EXPECT_EQ(Device::GraphicsMemorySize(), 256);
    EXPECT_EQ(Device::GraphicsShaderLevel(), 20);
    EXPECT_EQ(Device::ScreenWidth(), 800);
    EXPECT_EQ(Device::ScreenHeight(), 480);
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), "test-device");
    EXPECT_TRUE(Device::SupportsGyroscope());
    Device::ResetOverride();
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), machine.deviceUniqueIdentifier);
    EXPECT_FALSE(Device::SupportsGyroscope());
}

TEST(Device, AWindowReportsItsScreenSize) {
    Device::SetScreenSize(1920, 1080);
    EXPECT_EQ(Device::ScreenWidth(), 1920);
    EXPECT_EQ(Device::ScreenHeight(), 1080);
}

}  // namespace
}  // namespace Quarn::Engine
