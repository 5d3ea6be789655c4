/*
 * Creates sound clips and copies samples in and out of them. Create vets the three sizes before
 * the private constructor uses them, and both copying calls pass through Check before they turn an
 * offset into an array position.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace Quarn::Engine {

AudioClip::AudioClip(std::string name_, int samples, int channels, int frequency)
    : name(std::move(name_)),
      samples_(samples),
      channels_(channels),
      frequency_(frequency),
      data_(static_cast<std::size_t>(samples) * static_cast<std::size_t>(channels)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    std::string why;
    if (lengthSamples <= 0)
        why = "a length of " + std::to_string(lengthSamples) + " samples, not above 0";
    else if (channels < 1 || channels > 8)
        why = std::to_string(channels) + " channels, not 1..8";
    else if (frequency < 1 || frequency > 192000)
        why = "a rate of " + std::to_string(frequency) + ", not 1..192000";
    // Refusal comes before construction, because the constructor multiplies the sizes unchecked
    // and a negative one would turn into a huge allocation.
    if (!why.empty()) {
        Debug::LogError("AudioClip.Create \"" + name + "\": refused " + why);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), lengthSamples, channels, frequency));
}

bool AudioClip::Check(const char* operation, int offsetSamples) const {
    if (offsetSamples >= 0 && offsetSamples < samples_) return true;
    Debug::LogError(std::string("AudioClip.") + operation + " on \"" + name + "\": offset " +
                    std::to_string(offsetSamples) + " outside 0.." + std::to_string(samples_ - 1));
    return false;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (!Check("GetData", offsetSamples)) return false;
    const std::size_t from =
        static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    // Counts single floats, not samples a channel. In a stereo clip of 100 samples the array holds
    // 200 floats; offset 90 gives from = 180, so at most 20 are copied and the rest of the
    // caller's span is left untouched.
    const std::size_t count = std::min(data.size(), data_.size() - from);
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(from), count, data.begin());
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (!Check("SetData", offsetSamples)) return false;
    const std::size_t from =
        static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    const std::size_t count = std::min(data.size(), data_.size() - from);
    for (std::size_t i = 0; i < count; ++i) {
        // NaN fails all the comparisons below and so ends in the last branch as 0, while 1.5
        // becomes 1 and -3 becomes -1.
        const float v = data[i];
        // NaN reads as silence.
        data_[from + i] = v >= -1 && v <= 1 ? v : (v > 1 ? 1.0f : (v < -1 ? -1.0f : 0.0f));
    }
    return true;
}

}  // namespace Quarn::Engine
