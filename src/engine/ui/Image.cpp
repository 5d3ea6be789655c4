/*
 * Guards the values that describe how a sprite is filled, both when code sets them and when they
 * come from bound data. Each rule function returns null for an accepted value or the text of what
 * it must be. The origin rule serves the setter and the binding alike, so both accept the same
 * range.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"
#include "engine/scene/PictureAssets.h"

namespace Quarn::Engine {

namespace {
const char* TypeRule(const ImageType& t) {
    return t == ImageType::Simple || t == ImageType::Filled || t == ImageType::Sliced
               ? nullptr
               : "must be 0 (simple), 1 (filled) or 2 (sliced)";
}
const char* MethodRule(const FillMethod& m) {
    // Relies on the methods being numbered without gaps from Horizontal to Radial360; one added
    // after the last needs this bound moved.
    return m >= FillMethod::Horizontal && m <= FillMethod::Radial360
               ? nullptr
               : "must be 0 (horizontal), 1 (vertical), 2, 3 or 4 (radial 90, 180, 360)";
}
const char* OriginRule(const int& origin) {
    return origin >= 0 && origin <= 3 ? nullptr : "must be 0..3";
}
}  // namespace

void Image::SetFillAmount(float value) {
    // NaN fails every ordered comparison, so clamping cannot be relied on to bring it into range.
    if (std::isnan(value)) {
        Debug::LogError("Image.fillAmount on \"" + gameObject().name + "\": refused NaN");
        return;
    }
    fillAmount_ = Mathf::Clamp01(value);
}

void Image::SetFillOrigin(int value) {
    // Refused, not clamped: 5 leaves the earlier origin in place.
    if (const char* broken = OriginRule(value)) {
        Debug::LogError("Image.fillOrigin on \"" + gameObject().name + "\": refused " +
                        std::to_string(value) + " (" + broken + ")");
        return;
    }
    fillOrigin_ = value;
}

void Image::Bind(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite_)
        .Field("imageType", &Image::type_, TypeRule)
        .Field("fillMethod", &Image::fillMethod_, MethodRule)
        .Field("fillAmount", &Image::fillAmount_, Rules::Fraction)
        .Field("fillOrigin", &Image::fillOrigin_, OriginRule);
}

namespace {
const Registered<Image> registered("Image");
}

}  // namespace Quarn::Engine
