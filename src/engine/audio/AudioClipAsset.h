#pragma once
// Sounds of the content folder as clips: a content path such as "sounds/Beep.wav" (a WAV file
// of 8, 16, 24 or 32-bit whole samples or 32-bit floats) or "sounds/Engine.ogg" (Ogg Vorbis)
// loads once per content folder and is shared by everything that names it. Scene data names a clip
// by that path, or null for none.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

// The most samples (of all channels together) a decoded clip may hold: ten minutes of stereo at
// 48,000 a second, so that a small hostile file cannot ask for unbounded memory.
inline constexpr std::size_t kMaxDecodedSamples = std::size_t{48000} * 2 * 600;

// The clip of a content sound, named after the file; a SceneError naming the path when the
// file is refused, missing, unreadable or not a whole WAV (or, for ".ogg", Ogg Vorbis) file.
std::shared_ptr<AudioClip> LoadAudioClip(std::string_view contentPath);

// Decodes the bytes of an Ogg Vorbis file; nothing, with why in *error, for a file that is not
// one, is cut short or damaged anywhere (every page's checksum is checked).
std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error);

// Decodes WAV bytes; nothing, with why in *error, for anything else.
std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string* error);

template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Load(std::shared_ptr<AudioClip>& out, const SceneValue& n, LoadContext& ctx);
    static void Clone(std::shared_ptr<AudioClip>& dst, const std::shared_ptr<AudioClip>& src,
                      CloneContext&) {
        dst = src;
    }
};

}  // namespace Quarn::Engine
