#pragma once
// An image widget: a sprite tinted by its colour (no sprite draws a plain rectangle). A filled
// image shows only the fill amount of its sprite, growing from the fill origin: for horizontal
// fills 0 is the left edge and 1 the right, for vertical ones 0 the bottom and 1 the top, for
// radial ones the corner or edge the sweep starts from (0 bottom, then clockwise). A sliced
// image keeps the corners of its sprite's border at their size and stretches the edges between
// them and the middle (a sprite without a border stretches whole, as a simple image).
#include <memory>

#include "engine/image/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Quarn::Engine {

enum class ImageType : std::int32_t { Simple = 0, Filled = 1, Sliced = 2 };
enum class FillMethod : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
};

class Image final : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite_ = std::move(value); }
    // "imageType" in scene data, where "type" names the component.
    ImageType type() const { return type_; }
    void SetType(ImageType value) { type_ = value; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod value) { fillMethod_ = value; }
    // Kept within 0..1 (a value outside is clamped; not a number is refused).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);
    // 0..3 (0..1 for horizontal, vertical and half-round fills); the window client reads it
    // against the fill method.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int value);

    static void Bind(TypeBuilder<Image>& type);

private:
    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
};

}  // namespace Quarn::Engine
