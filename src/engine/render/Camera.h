#pragma once
// A camera as a model: where it looks from, its vertical field of view and clip planes, and the
// mapping between world points and screen pixels. Nothing is drawn here; the window client
// reads the enabled cameras once per frame.
//
// The camera looks along its own +Z with +Y up (left-handed). Screen points are in pixels with
// the origin at the bottom left; their z is the distance in front of the camera along its
// forward axis. The aspect follows the device's screen size.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

class Camera final : public Component {
public:
    // Degrees, finite, above 0 and below 180.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float value);
    // Finite, above 0 and below the far plane.
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float value);
    // Finite and above the near plane.
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float value);
    // Screen width over height.
    static float aspect();
    // What the sky shows where nothing is drawn, and the colour distance fades into.
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color value) { backgroundColor_ = value; }

    // The first enabled camera, in the order they were enabled, whose object is tagged
    // "MainCamera"; null when there is none.
    static Camera* main();

    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    // From the near plane through the screen point (its z is ignored).
    Ray ScreenPointToRay(Vector3 position) const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Bind(TypeBuilder<Camera>& type);

private:
    // Empty when the value suits the field, else why it does not.
    std::string Refusal(float Camera::*field, float value) const;
    void Set(float Camera::*field, const char* name, float value);
    static FieldInfo CheckedField(const char* name, float Camera::*field);

    float fieldOfView_ = 60;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
    Color backgroundColor_{0.3f, 0.45f, 0.65f};
};

}  // namespace Quarn::Engine
