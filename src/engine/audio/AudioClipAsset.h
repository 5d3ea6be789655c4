#pragma once
// Sounds of the content folder as clips: a content path such as "sounds/Beep.wav" (a WAV file
// of 8, 16, 24 or 32-bit whole samples or 32-bit floats) loads once per run and is shared by
// everything that names it. Scene data names a clip by that path, or null for none.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

// The clip of a content sound, named after the file; a SceneError naming the path when the
// file is refused, missing, unreadable or not a whole WAV file.
std::shared_ptr<AudioClip> LoadAudioClip(std::string_view contentPath);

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
