/*
 * Keeps a camera's view settings within their limits, lists the enabled cameras, and converts
 * between world and screen positions. Refusal judges values for the setters, which log and keep
 * the old value, and for clip planes in scene data, where a bad one fails the load. OnEnable and
 * OnDisable maintain the list that main searches. ScreenToWorldPoint reverses the perspective
 * steps of WorldToScreenPoint, and ScreenPointToRay builds on it.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"

namespace Quarn::Engine {

namespace {
// The enabled cameras, in the order they were enabled.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

const char* FieldOfViewRule(const float& degrees) {
    return std::isfinite(degrees) && degrees > 0 && degrees < 180
               ? nullptr
               : "must be finite, above 0 and below 180";
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
}  // namespace

// An empty string means accepted. A field that is neither of the two compared is taken to be the
// far plane.
std::string Camera::Refusal(float Camera::*field, float value) const {
    if (field == &Camera::fieldOfView_) {
        const char* broken = FieldOfViewRule(value);
        return broken ? broken : "";
    }
    if (field == &Camera::nearClipPlane_) {
        if (const char* broken = Rules::Positive(value)) return broken;
        // Scene data is read in the order written: raising both planes past the far one's
        // default needs the far plane written first.
        if (value >= farClipPlane_) return "must be below farClipPlane " + Number(farClipPlane_);
        return {};
    }
    if (const char* broken = Rules::Finite(value)) return broken;
    if (value <= nearClipPlane_) return "must be above nearClipPlane " + Number(nearClipPlane_);
    return {};
}

void Camera::Set(float Camera::*field, const char* name, float value) {
    std::string why = Refusal(field, value);
    if (!why.empty()) {
        Debug::LogError(std::string("Camera.") + name + " on \"" + gameObject().name +
                        "\": refused " + Number(value) + " (" + why + ")");
        return;
    }
    this->*field = value;
}

void Camera::SetFieldOfView(float value) {
    Set(&Camera::fieldOfView_, "fieldOfView", value);
}
void Camera::SetNearClipPlane(float value) {
    Set(&Camera::nearClipPlane_, "nearClipPlane", value);
}
void Camera::SetFarClipPlane(float value) {
    Set(&Camera::farClipPlane_, "farClipPlane", value);
}

float Camera::aspect() {
    int w = Device::ScreenWidth(), h = Device::ScreenHeight();
    // Gives 1 while the screen has no size, which avoids dividing by zero.
    return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

// The earliest enabled camera with the tag wins; tags are read on each call, so a changed tag
// counts at once.
Camera* Camera::main() {
    for (Camera* c : Enabled()) {
        if (c->gameObject().tag == "MainCamera") return c;
    }
    return nullptr;
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    const Transform& t = transform();
    Vector3 local = Quaternion::Inverse(t.rotation()) * (position - t.position());
    // Half the view's height at the point's depth. With a 90 degree field and depth 10 it is 10,
    // so on an 800 by 600 screen local (0, 10, 10) maps to (400, 600, 10).
    float halfHeight = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * local.z;
    float halfWidth = halfHeight * aspect();
    float w = static_cast<float>(Device::ScreenWidth());
    float h = static_cast<float>(Device::ScreenHeight());
    return {(local.x / halfWidth + 1) * 0.5f * w, (local.y / halfHeight + 1) * 0.5f * h, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    float w = static_cast<float>(Device::ScreenWidth());
    float h = static_cast<float>(Device::ScreenHeight());
    // position.z is the depth in front of the camera, as WorldToScreenPoint returns it; it sets
    // the size of the view slice that the pixel position is scaled to.
    float halfHeight = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * position.z;
    float halfWidth = halfHeight * aspect();
    Vector3 local{(position.x / w * 2 - 1) * halfWidth, (position.y / h * 2 - 1) * halfHeight,
                  position.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    // The ray starts on the near plane and points away from the camera's position, so it leaves
    // out what lies nearer than that plane.
    Vector3 onNear = ScreenToWorldPoint({position.x, position.y, nearClipPlane_});
    return Ray(onNear, onNear - transform().position());
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    auto& cameras = Enabled();
    auto at = std::find(cameras.begin(), cameras.end(), this);
    if (at != cameras.end()) cameras.erase(at);
}

// Takes the pointer out of the list, where it would otherwise dangle and main would read it.
Camera::~Camera() {
    OnDisable();
}

// Both callbacks capture the member pointer, so one function serves both planes; a refused value
// fails the load before it is written.
FieldInfo Camera::CheckedField(const char* name, float Camera::*field) {
    return FieldInfo{name,
                     [field](void* object, const SceneValue& value, LoadContext& ctx) {
                         float v = 0;
                         FieldCodec<float>::Load(v, value, ctx);
                         auto* camera = static_cast<Camera*>(object);
                         std::string why = camera->Refusal(field, v);
                         if (!why.empty()) LoadContext::Fail(value, why);
                         camera->*field = v;
                     },
                     [field](void* target, const void* source, CloneContext&) {
                         // Copied without the check: testing one plane against the target's other,
                         // not yet copied, could refuse a valid pair.
                         static_cast<Camera*>(target)->*field =
                             static_cast<const Camera*>(source)->*field;
                     }};
}

void Camera::Bind(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView_, FieldOfViewRule);
    type.Field("backgroundColor", &Camera::backgroundColor_);
    // The planes are checked against each other as they are read, which a rule of one value
    // cannot do.
    TypeInfo& info = TypeOf<Camera>();
    info.fields.push_back(CheckedField("nearClipPlane", &Camera::nearClipPlane_));
    info.fields.push_back(CheckedField("farClipPlane", &Camera::farClipPlane_));
}

namespace {
const Registered<Camera> registered("Camera");
}

}  // namespace Quarn::Engine
