/*
 * Answers what the device is from one shared state behind a mutex. It holds two optional records:
 * one read from the machine on first need, and an override that wins while it is set.
 */
#include "engine/Device.h"

#include <mutex>
#include <thread>

namespace Quarn::Engine {
namespace {
struct DeviceState {
    std::mutex mutex;
    std::optional<DeviceInfo> machine;
    std::optional<DeviceInfo> override_;
};
// Built on the first call, so static initialisers elsewhere can use it whatever their order.
DeviceState& TheDevice() {
    static DeviceState state;
    return state;
}
}  // namespace

DeviceInfo Device::ReadMachine() {
    DeviceInfo info;
    // hardware_concurrency may return 0 when the count is unknown; that becomes 1.
    info.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return info;
}

std::string Device::IdFromMachineId(const std::string& machineId) { return machineId; }

const DeviceInfo& Device::Info() {
    DeviceState& d = TheDevice();
    std::lock_guard lock(d.mutex);
    if (d.override_) return *d.override_;
    if (!d.machine) d.machine = ReadMachine();
    return *d.machine;
}

void Device::Override(const DeviceInfo& info) {
    DeviceState& d = TheDevice();
    std::lock_guard lock(d.mutex);
    d.override_ = info;
}

void Device::ResetOverride() {
    DeviceState& d = TheDevice();
    std::lock_guard lock(d.mutex);
    // A machine record read earlier is kept and answers again from here on.
    d.override_.reset();
}

void Device::SetScreenSize(int width, int height) {
    Info();
    DeviceState& d = TheDevice();
    std::lock_guard lock(d.mutex);
    d.machine->screenWidth = width;
    d.machine->screenHeight = height;
}

}  // namespace Quarn::Engine
