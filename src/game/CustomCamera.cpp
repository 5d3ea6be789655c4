/*
 * Copies this component's distance and height onto the follow camera of camera point 0, at Start
 * and whenever SetOuterCam is called. If a link on the way there is missing, it logs which one and
 * changes nothing.
 */
#include "game/CustomCamera.h"

#include "engine/platform/Log.h"
#include "game/MnCamera.h"
#include "vehicle/FollowCamera.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<CustomCamera> registered("CustomCamera");
}

void CustomCamera::SetOuterCam() {
    if (!MnCamera::ins) {
        Engine::Debug::LogError("CustomCamera: no camera manager (MnCamera) with the outside view");
        return;
    }
    const auto& point = MnCamera::ins->point;
    // The length is tested before indexing; an empty list and an empty handle both end as null and
    // share one message below.
    Engine::Transform* outer = point.Length() > 0 ? point[0].Get() : nullptr;
    auto* follow = outer ? outer->gameObject().GetComponent<Vehicle::FollowCamera>() : nullptr;
    if (!follow) {
        Engine::Debug::LogError(outer ? "CustomCamera: camera point 0 has no FollowCamera"
                                      : "CustomCamera: no camera point 0 (the outside view)");
        return;
    }
    follow->distance = distance;
    follow->height = height;
}

void CustomCamera::Bind(Engine::TypeBuilder<CustomCamera>& type) {
    type.Field("distance", &CustomCamera::distance)
        .Field("height", &CustomCamera::height)
        .Method("SetOuterCam", &CustomCamera::SetOuterCam);
}

}  // namespace Quarn::Tarnwick
