#pragma once
// A picture in memory: RGBA, 8 bits a channel, row 0 at the bottom. Textures are shared through
// std::shared_ptr<Texture2D>. LoadImage decodes PNG or JPEG; pictures of more than MaxPixels,
// broken or truncated ones are refused and leave the texture as it was.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace Quarn::Engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c);
    Color ToColor() const;
};

class Texture2D {
public:
    // The pixel budget of one texture (256 MiB of RGBA): a long thin strip is as welcome as a
    // square, and a picture file claiming more is refused before its pixels are decoded.
    static constexpr long long MaxPixels = 64LL << 20;

    // Sides below 1 become 1; a height that would pass MaxPixels at this width is cut to fit.
    // A new texture is transparent black.
    Texture2D(int width, int height, bool mipmaps = true);

    int width() const { return width_; }
    int height() const { return height_; }
    bool mipmaps() const { return mipmaps_; }
    std::string name;

    // Out-of-range coordinates are clamped to the edge.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    void SetPixel32(int x, int y, Color32 c);
    void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }
    // Row-major from the bottom row, width * height entries.
    std::span<Color32> Pixels() { return pixels_; }
    std::span<const Color32> Pixels() const { return pixels_; }
    void Resize(int width, int height);

    // Decodes PNG or JPEG bytes and resizes the texture to the picture.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> EncodeToPNG() const;
    // Stands in for the upload to the graphics card.
    void Apply() {}

private:
    int width_;
    int height_;
    bool mipmaps_;
    std::vector<Color32> pixels_;
};

}  // namespace Quarn::Engine
