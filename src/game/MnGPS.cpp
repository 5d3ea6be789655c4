/*
 * Steps through the route's points by hiding the current one, raising the index and showing the
 * next, with UpdateCurPoint as the one place that sets pointCurrent from pointNo.
 */
#include "game/MnGPS.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"

namespace {

using Quarn::Engine::Handle;
using Quarn::Engine::Transform;

void Show(const Handle<Transform>& point, bool value) {
    if (Transform* t = point.Get()) t->gameObject().SetActive(value);
}

const Quarn::Engine::Registered<MnGPS> registered("MnGPS");

}  // namespace

void MnGPS::Start() {
    // All points are hidden first, since NextPoint later hides only the current one.
    for (int i = 0; i < points.Length(); ++i) Show(points[i], false);
    UpdateCurPoint();
}

void MnGPS::UpdateCurPoint() {
    if (pointNo < 0 || pointNo >= points.Length()) {
        pointCurrent = nullptr;
        // The flag limits the warning to one, however often the update is repeated.
        if (!warnedEmpty_)
            Quarn::Engine::Debug::LogWarning("MnGPS: the route on " + gameObject().name +
                                             " has no point " + std::to_string(pointNo));
        warnedEmpty_ = true;
        return;
    }
    pointCurrent = points[pointNo];
    Show(pointCurrent, true);
}

void MnGPS::NextPoint() {
    // Tested before hiding, so the last point stays shown: with three points, index 2 returns
    // here.
    if (pointNo + 1 >= points.Length()) return;
    Show(pointCurrent, false);
    ++pointNo;
    UpdateCurPoint();
}

void MnGPS::Bind(Quarn::Engine::TypeBuilder<MnGPS>& type) {
    type.Field("points", &MnGPS::points)
        .Field("pointCurrent", &MnGPS::pointCurrent)
        .Field("arrowGps", &MnGPS::arrowGps)
        .Method("UpdateCurPoint", &MnGPS::UpdateCurPoint)
        .Method("NextPoint", &MnGPS::NextPoint);
}
