/*
 * Keeps the newest captured samples in a ring of kKept floats, which InjectSamples fills and
 * GetData copies out oldest first.
 */
#include "engine/input/Microphone.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace Quarn::Engine {

void Microphone::SetDevices(std::vector<std::string> names) {
    devices_ = std::move(names);
}

void Microphone::InjectSamples(std::span<const float> samples) {
    if (ring_.empty()) ring_.assign(kKept, 0.0f);
    for (float s : samples) {
        ring_[next_] = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        next_ = (next_ + 1) % kKept;
    }
}

void Microphone::GetData(std::span<float> out) {
    if (devices_.empty() && !toldSilent_) {
        toldSilent_ = true;
        Debug::Log("Microphone: no capture device; it reads silence");
    }
    std::fill(out.begin(), out.end(), 0.0f);
    if (ring_.empty()) return;
    const std::size_t n = std::min(out.size(), kKept);
    // next_ is the oldest slot, so n steps back from it begins the newest n; adding kKept first
    // stops the unsigned sum from wrapping. A longer `out` keeps zeros in front.
    for (std::size_t i = 0; i < n; ++i)
        out[out.size() - n + i] = ring_[(next_ + kKept - n + i) % kKept];
}

void Microphone::Reset() {
    devices_.clear();
    ring_.clear();
    next_ = 0;
    toldSilent_ = false;
}

}  // namespace Quarn::Engine
