#pragma once
// The capture devices and the most recent samples heard. The window client names the devices it
// found and hands over what it captures (on the main thread, once a frame); headless runs and
// tests inject samples the same way. Where no device is named, the microphone reads silence,
// with one information line the first time it is read.
#include <span>
#include <string>
#include <vector>

namespace Quarn::Engine {

class Microphone {
public:
    // Samples kept: the most recent ones, oldest first.
    static constexpr std::size_t kKept = 4096;

    static const std::vector<std::string>& Devices() { return devices_; }
    static void SetDevices(std::vector<std::string> names);
    // Samples in -1..1; values outside are clamped, ones that are not numbers read 0.
    static void InjectSamples(std::span<const float> samples);
    // Fills `out` with the most recent samples, oldest first; 0 where fewer were heard.
    static void GetData(std::span<float> out);

    static void Reset();

private:
    static inline std::vector<std::string> devices_;
    static inline std::vector<float> ring_;
    static inline std::size_t next_ = 0;
    static inline bool toldSilent_ = false;
};

}  // namespace Quarn::Engine
