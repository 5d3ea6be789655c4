#pragma once
// A rectangle of a shared texture with a pivot (relative to the rectangle, 0..1), a scale and a
// border: the pixels from its left, bottom, right and top edges (x, y, z, w) that a sliced image
// keeps at their size.
#include <memory>
#include <string>

#include "engine/image/Texture.h"
#include "engine/math/Math.h"
#include "engine/platform/Log.h"

namespace Quarn::Engine {

class Sprite {
public:
    // Nothing (and an error line) when the texture is missing, the rectangle does not lie
    // inside it, the scale is not positive or the border does not fit the rectangle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot, float pixelsPerUnit = 100.0f,
                                          Vector4 border = {}) {
        if (!texture) {
            Debug::LogError("Sprite.Create: no texture");
            return nullptr;
        }
        const auto w = static_cast<float>(texture->width());
        const auto h = static_cast<float>(texture->height());
        if (!(rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
              rect.x + rect.width <= w && rect.y + rect.height <= h)) {
            Debug::LogError("Sprite.Create: the rectangle lies outside the texture");
            return nullptr;
        }
        if (!(pixelsPerUnit > 0)) {
            Debug::LogError("Sprite.Create: pixelsPerUnit must be positive");
            return nullptr;
        }
        if (!(border.x >= 0 && border.y >= 0 && border.z >= 0 && border.w >= 0 &&
              border.x + border.z <= rect.width && border.y + border.w <= rect.height)) {
            Debug::LogError("Sprite.Create: the border does not fit the rectangle");
            return nullptr;
        }
        return std::shared_ptr<Sprite>(
            new Sprite(std::move(texture), rect, pivot, pixelsPerUnit, border));
    }

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector4 border() const { return border_; }
    std::string name;

private:
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
           Vector4 border)
        : texture_(std::move(texture)),
          rect_(rect),
          pivot_(pivot),
          pixelsPerUnit_(pixelsPerUnit),
          border_(border) {}

    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    Vector4 border_;
};

}  // namespace Quarn::Engine
