#pragma once
// A light as a model: its kind, colour, intensity, reach and cone. It shines along its
// object's forward axis (directional and spot lights); the window client reads the enabled
// lights once per frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

enum class LightType : std::int32_t { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Component {
public:
    // "lightType" in scene data.
    LightType type() const { return type_; }
    void SetType(LightType value);
    Color color() const { return color_; }
    void SetColor(Color value) { color_ = value; }
    // Finite, not below 0.
    float intensity() const { return intensity_; }
    void SetIntensity(float value);
    // Metres a point or spot light reaches: finite, above 0.
    float range() const { return range_; }
    void SetRange(float value);
    // The full angle of a spot light's cone, in degrees: 1..179.
    float spotAngle() const { return spotAngle_; }
    void SetSpotAngle(float value);

    // The lights enabled on active objects, in the order they were enabled.
    static const std::vector<Light*>& Enabled();

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Bind(TypeBuilder<Light>& type);

private:
    // Refuses a bad value with an error line naming the light and the rule.
    bool Check(const char* field, float value, const char* broken) const;

    LightType type_ = LightType::Point;
    Color color_ = Color::white();
    float intensity_ = 1;
    float range_ = 10;
    float spotAngle_ = 30;
};

}  // namespace Quarn::Engine
