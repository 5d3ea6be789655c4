// Sound files: any bytes, read as a WAV file and as an Ogg Vorbis file, either decode into a
// clip whose every value lies within its bounds or are refused with a reason. The Ogg reading
// is tried a second time with every page's checksum written afresh, as a crafted file would
// have it, so that the Vorbis decoder itself meets the damage rather than only the page check.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClipAsset.h"

namespace {

using Quarn::Engine::AudioClip;

void Check(const std::shared_ptr<AudioClip>& clip, const std::string& why) {
    if (!clip) {
        if (why.empty()) __builtin_trap();  // refused without a reason
        return;
    }
    if (clip->channels() < 1 || clip->channels() > 8) __builtin_trap();
    if (clip->frequency() < 1 || clip->frequency() > 192000) __builtin_trap();
    if (clip->samples() < 1) __builtin_trap();
    const auto count =
        static_cast<std::size_t>(clip->samples()) * static_cast<std::size_t>(clip->channels());
    if (count > Quarn::Engine::kMaxDecodedSamples) __builtin_trap();
    std::vector<float> values(count);
    clip->GetData(values, 0);
    for (float v : values) {
        if (!(v >= -1 && v <= 1)) __builtin_trap();
    }
}

// The page checksums of whole pages written again (the page check's own polynomial).
void Reseal(std::vector<std::uint8_t>& b) {
    for (std::size_t at = 0; at + 27 <= b.size();) {
        if (b[at] != 'O' || b[at + 1] != 'g' || b[at + 2] != 'g' || b[at + 3] != 'S') return;
        const std::size_t segments = b[at + 26];
        if (b.size() - at < 27 + segments) return;
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) length += b[at + 27 + i];
        if (b.size() - at < length) return;
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < length; ++i) {
            crc ^= static_cast<std::uint32_t>(i >= 22 && i < 26 ? 0 : b[at + i]) << 24;
            for (int k = 0; k < 8; ++k)
                crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        for (std::size_t k = 0; k < 4; ++k)
            b[at + 22 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
        at += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Quarn::Engine;
    const std::span<const std::uint8_t> bytes(data, size);
    std::string why;
    Check(DecodeWav(bytes, "Fuzz", &why), why);
    why.clear();
    Check(DecodeOggVorbis(bytes, "Fuzz", &why), why);
    std::vector<std::uint8_t> sealed(bytes.begin(), bytes.end());
    Reseal(sealed);
    why.clear();
    Check(DecodeOggVorbis(sealed, "Fuzz", &why), why);
    return 0;
}
