/*
 * Holds a texture's pixels as one row-by-row array and converts colours between floats and bytes.
 * Sizes and coordinates are clamped, so a texture has at least one pixel and a pixel access lands
 * inside the array.
 */
#include "engine/Texture.h"

#include <algorithm>

namespace Quarn::Engine {

Color32 Color32::From(Color c) {
    auto channel = [](float v) {
        // Adding 0.5 rounds to nearest, as the cast cuts off the fraction: 0.5 gives 127.5 + 0.5 =
        // 128, and 1 gives 255.5, cut to 255.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color Color32::ToColor() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

Texture2D::Texture2D(int width, int height, bool mipmaps)
    : width_(std::clamp(width, 1, MaxSize)), height_(std::clamp(height, 1, MaxSize)),
      mipmaps_(mipmaps), pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                                 Color32{0, 0, 0, 0}) {}

void Texture2D::Resize(int width, int height) {
    width_ = std::clamp(width, 1, MaxSize);
    height_ = std::clamp(height, 1, MaxSize);
    // Every pixel becomes transparent black; the old picture is not carried over.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   Color32{0, 0, 0, 0});
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // Coordinates outside pick the nearest edge pixel: x = -3 reads column 0.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = c;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t>) { return false; }
std::vector<std::uint8_t> Texture2D::EncodeToPNG() const { return {}; }

}  // namespace Quarn::Engine
