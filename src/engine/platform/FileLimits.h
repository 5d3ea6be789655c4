#pragma once
// The largest outside files the game reads. A file above its limit is refused from its size
// alone, before a byte of it is read: a record or preference file that large is damage or
// mischief, never the game's own, and reading it whole would cost seconds and its size in memory.
#include <cstdint>

namespace Quarn::Engine::FileLimits {

// A save record's stream (<key>.dat). The largest the game writes, a body record, is a few
// kilobytes.
inline constexpr std::uintmax_t kRecordFile = std::uintmax_t{16} << 20;

// The preference file, which holds the Base64 copy (4/3 of the size) of every record besides
// the settings.
inline constexpr std::uintmax_t kPreferenceFile = std::uintmax_t{64} << 20;

// A scene file: a level, a template or a catalogue table.
inline constexpr std::uintmax_t kSceneFile = std::uintmax_t{32} << 20;

// A picture file of the content folder: half the 256 MiB that a texture of the whole pixel
// budget holds, more than a compressed picture of that size needs.
inline constexpr std::uintmax_t kPictureFile = std::uintmax_t{128} << 20;

// A model file of the content folder (.glb, or .gltf with each of its buffers and pictures):
// a city block of a million vertices takes a few tens of megabytes.
inline constexpr std::uintmax_t kModelFile = std::uintmax_t{256} << 20;

// A text resource of the content folder (resources/*.txt, *.xml), such as the platform id
// table: a few kilobytes each.
inline constexpr std::uintmax_t kTextResource = std::uintmax_t{4} << 20;

// A sound file of the content folder: over eleven minutes of 16-bit stereo at 48 kHz.
inline constexpr std::uintmax_t kSoundFile = std::uintmax_t{128} << 20;

}  // namespace Quarn::Engine::FileLimits
