/*
 * Gathers facts about the machine and derives a stable device id from its machine id. Info reads
 * the machine on first use and keeps the result, so the application's identity must be set before
 * then: the id is keyed with it. An override is held beside the machine's record and hides it
 * without changing it. One mutex guards both records, while the sleep timeout is a separate
 * atomic.
 */
#include "engine/platform/Device.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

namespace Quarn::Engine {
namespace {

// The records stay apart so that ResetOverride brings back the machine's values, including a
// screen size reported while the override was in place.
struct DeviceState {
    std::mutex mutex;
    std::optional<DeviceInfo> machine;
    std::optional<DeviceInfo> overridden;
};

DeviceState& TheDevice() {
    static DeviceState state;
    return state;
}

// SHA-256 (FIPS 180-4), enough for deriving an id; not a general-purpose hashing API.
class Sha256 {
public:
    // Bytes collect in block_ until 64 are there to compress, so used_ is below 64 between calls
    // and the text may arrive in pieces of any size.
    void Update(std::string_view data) {
        for (char c : data) {
            block_[used_++] = static_cast<std::uint8_t>(c);
            if (used_ == 64) {
                Compress();
                used_ = 0;
            }
        }
        length_ += data.size();
    }

    // Pads and closes the message. used_ is left at 64, so the object must not be used again
    // afterwards.
    std::array<std::uint8_t, 32> Finish() {
        // Counts the message alone; the padding below is written straight to block_ and does not
        // touch length_.
        const std::uint64_t bits = length_ * 8;
        block_[used_++] = 0x80;
        // The length takes the last 8 bytes of a block. A 55-byte message plus the marker fills
        // exactly 56 and fits; with 56 bytes used_ is 57, so this block is zero-filled and the
        // length goes into another.
        if (used_ > 56) {
            while (used_ < 64) block_[used_++] = 0;
            Compress();
            used_ = 0;
        }
        while (used_ < 56) block_[used_++] = 0;
        // Most significant byte first: a 3-byte message has 24 bits, giving seven zero bytes and
        // then 0x18.
        for (int i = 7; i >= 0; --i) block_[used_++] = static_cast<std::uint8_t>(bits >> (8 * i));
        Compress();
        std::array<std::uint8_t, 32> out{};
        for (std::size_t i = 0; i < 8; ++i) {
            for (std::size_t j = 0; j < 4; ++j) {
                out[i * 4 + j] = static_cast<std::uint8_t>(h_[i] >> (24 - 8 * j));
            }
        }
        return out;
    }

private:
    // n must lie between 1 and 31, since a shift by 32 is undefined.
    static constexpr std::uint32_t Rotr(std::uint32_t x, int n) {
        return (x >> n) | (x << (32 - n));
    }

    void Compress() {
        static constexpr std::uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
            0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
            0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
            0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
            0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
            0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
            0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
            0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
            0xc67178f2};
        std::uint32_t w[64];
        for (std::size_t i = 0; i < 16; ++i) {
            // Big-endian whatever the host: the bytes 61 62 63 80 (hex) become 0x61626380. The
            // casts come first because a plain byte would be shifted as a signed int.
            w[i] = static_cast<std::uint32_t>(block_[i * 4]) << 24 |
                   static_cast<std::uint32_t>(block_[i * 4 + 1]) << 16 |
                   static_cast<std::uint32_t>(block_[i * 4 + 2]) << 8 | block_[i * 4 + 3];
        }
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6],
                      h = h_[7];
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t t1 =
                h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 =
                (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable takes its neighbour's old value, and e needs d
            // before d is overwritten. Sums wrap modulo 2^32, as the algorithm requires.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h_[0] += a;
        h_[1] += b;
        h_[2] += c;
        h_[3] += d;
        h_[4] += e;
        h_[5] += f;
        h_[6] += g;
        h_[7] += h;
    }

    std::uint32_t h_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::uint8_t block_[64] = {};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;
};

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Gives 0 when the file cannot be read or holds no usable figure. A line "MemTotal: 16384000 kB"
// gives 16000.
int MemTotalMb() {
    const auto text = FileSystem::ReadText("/proc/meminfo");
    if (!text) return 0;
    std::istringstream in(*text);
    std::string label;
    long long kb = 0;
    while (in >> label) {
        if (label == "MemTotal:" && in >> kb) return static_cast<int>(kb / 1024);
        // Drops the rest of the line, so the next word read is a label again.
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

std::string MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (auto text = FileSystem::ReadText(path)) {
            // The trailing newline must go, or it would be hashed and change the id. A blank file
            // counts as missing and the next path is tried.
            std::string id = Trimmed(*text);
            if (!id.empty()) return id;
        }
    }
    return {};
}

}  // namespace

std::string Device::IdFromMachineId(const std::string& machineId) {
    // Keyed with the application's identifier, as machine ids must not be shown raw outside the
    // machine.
    Sha256 sha;
    sha.Update(Application::Identity().identifier);
    // Without a separator, "ab" with "c" and "a" with "bc" would hash the same bytes.
    sha.Update(":");
    sha.Update(machineId);
    const auto digest = sha.Finish();
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    // Half of the 32-byte digest is used, two digits a byte, high half first: 0xa7 becomes "a7".
    for (std::size_t i = 0; i < 16; ++i) {
        id += hex[digest[i] >> 4];
        id += hex[digest[i] & 15];
    }
    return id;
}

DeviceInfo Device::ReadMachine() {
    DeviceInfo info;
    // hardware_concurrency may return 0 when the count is unknown.
    info.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    info.systemMemorySize = MemTotalMb();
    const std::string machineId = MachineId();
    // Without a machine id every run is its own device rather than all sharing one id.
    info.deviceUniqueIdentifier =
        IdFromMachineId(machineId.empty() ? std::to_string(std::random_device{}()) + "-" +
                                                std::to_string(std::random_device{}())
                                          : machineId);
    return info;
}

// The lock is held while the machine is read, so ReadMachine must not call back into Info or the
// setters. If it throws because no identity is set, nothing is stored and the next call tries
// again.
const DeviceInfo& Device::Info() {
    DeviceState& d = TheDevice();
    std::lock_guard lock(d.mutex);
    if (d.overridden) return *d.overridden;
    if (!d.machine) d.machine = ReadMachine();
    return *d.machine;
}

void Device::Override(const DeviceInfo& info) {
    DeviceState& d = TheDevice();
    std::lock_guard lock(d.mutex);
    d.overridden = info;
}

void Device::ResetOverride() {
    DeviceState& d = TheDevice();
    std::lock_guard lock(d.mutex);
    d.overridden.reset();
}

// Writes to the machine's record, reading it first if needed. While an override is set, Info does
// not show the new size.
void Device::SetScreenSize(int width, int height) {
    DeviceState& d = TheDevice();
    std::lock_guard lock(d.mutex);
    if (!d.machine) d.machine = ReadMachine();
    d.machine->screenWidth = width;
    d.machine->screenHeight = height;
}

void Device::SetSupportsGyroscope(bool value) {
    DeviceState& d = TheDevice();
    std::lock_guard lock(d.mutex);
    if (!d.machine) d.machine = ReadMachine();
    d.machine->supportsGyroscope = value;
}

namespace {
// Outside DeviceState, so neither Override nor ResetOverride affects it.
std::atomic<int> sleepTimeout{Device::SystemSetting};
}

int Device::SleepTimeout() {
    return sleepTimeout;
}

void Device::SetSleepTimeout(int value) {
    sleepTimeout = value;
}

}  // namespace Quarn::Engine
