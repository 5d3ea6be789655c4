#pragma once
// A sound as a model: interleaved samples in -1..1 for each channel, played at its rate.
// Clips are shared through std::shared_ptr<AudioClip>.
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Quarn::Engine {

class AudioClip {
public:
    // A silent clip of `lengthSamples` samples a channel; nothing (and an error line) unless
    // the length is above 0, the channels 1..8 and the rate 1..192000 a second.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);

    std::string name;
    // Samples a channel.
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }

    // Interleaved samples from the sample `offsetSamples` (of each channel) on, as many as
    // fit. False with an error line when the offset lies outside the clip.
    bool GetData(std::span<float> data, int offsetSamples) const;
    // Written values are clamped to -1..1; the clip keeps its length.
    bool SetData(std::span<const float> data, int offsetSamples);

private:
    AudioClip(std::string name_, int samples, int channels, int frequency);
    bool Check(const char* operation, int offsetSamples) const;

    int samples_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

}  // namespace Quarn::Engine
