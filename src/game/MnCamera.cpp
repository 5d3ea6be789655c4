/*
 * Moves one camera rig between points by reparenting it. Every switch goes through Change, which
 * wraps the index and hands it to the save settings, then calls Snap to place the rig and raise
 * onSnap, then SetupRefPoint to match the reference objects. Setup enters the same path with the
 * saved index, after the detaching and the follow view are done. TryGetIndex reads the lookup that
 * Start builds, so it finds names only after Start.
 */
#include "game/MnCamera.h"

#include <string>

#include "engine/platform/Log.h"
#include "save/MnSave.h"
#include "vehicle/FollowCamera.h"

namespace Quarn::Tarnwick {

using Engine::Debug::LogError;

namespace {
const Engine::Registered<MnCamera> registered("MnCamera");
}

void MnCamera::Start() {
    keyCamera.Setup();
}

void MnCamera::Setup() {
    Engine::Debug::Log("MnCamera Setup");
    for (int i = 0; i < unparent.Length(); ++i) {
        if (Engine::Transform* t = unparent[i].Get())
            t->SetParent(nullptr, true);
        else
            LogError("MnCamera: unparent element " + std::to_string(i) + " is empty");
    }
    SetupFollowView();
    std::uint8_t saved = 0;
    if (MnSave::ins)
        saved = MnSave::ins->settings.Camera();
    else
        LogError("MnCamera: no save manager (MnSave) with the saved camera; camera 0 taken");
    // Change wraps a saved index that exceeds the points: 5 with three points becomes 2. Without
    // points it returns early and the raw value stays.
    indexCurrent = saved;
    Change(indexCurrent);
}

void MnCamera::SetupFollowView() {
    // The follow view trails the vehicle this manager rides on; it places itself in the world,
    // so riding on the vehicle would only shake it.
    if (point.Length() == 0 || !point[0]) return;
    Engine::Transform& outer = *point[0].Get();
    auto* follow = outer.gameObject().GetComponent<Vehicle::FollowCamera>();
    Engine::Transform* vehicle = transform().parent();
    if (!follow || !vehicle) return;
    // A target already set is kept; only an empty one is filled with the parent vehicle.
    if (!follow->target) follow->target = &vehicle->gameObject();
    if (outer.IsChildOf(*vehicle)) outer.SetParent(nullptr, true);
    follow->Snap();
}

void MnCamera::Change(int indexNext) {
    const int count = point.Length();
    if (count == 0) {
        LogError("MnCamera: no camera points to switch to");
        return;
    }
    // The remainder keeps the sign of indexNext, so count is added before the second one. With
    // four points, 4 gives 0 and -1 gives 3.
    indexCurrent = static_cast<std::uint8_t>((indexNext % count + count) % count);
    if (MnSave::ins)
        MnSave::ins->settings.SetCamera(indexCurrent);
    else
        LogError("MnCamera: no save manager (MnSave) to keep the camera choice in");
    Snap();
    SetupRefPoint();
}

void MnCamera::Snap() {
    Engine::Transform* pivot = pivotCamera.Get();
    Engine::Transform* at = indexCurrent < point.Length() ? point[indexCurrent].Get() : nullptr;
    if (!pivot)
        LogError("MnCamera: no camera rig (pivotCamera) to move");
    else if (!at)
        LogError("MnCamera: camera point " + std::to_string(indexCurrent) + " is empty");
    if (pivot && at) {
        pivot->SetParent(at, false);
        pivot->SetLocalPosition({0, 0, 0});
        pivot->SetLocalRotation(Engine::Quaternion::identity());
        pivot->SetLocalScale({1, 1, 1});
    }
    // Raised even when the rig or the point is missing, so listeners still follow indexCurrent.
    onSnap.Raise(indexCurrent);
}

void MnCamera::SetupRefPoint() {
    // All go off first; an index past the list or an empty slot then leaves none on.
    for (const auto& ref : refPoint) {
        if (ref) ref->SetActive(false);
    }
    if (indexCurrent < refPoint.Length() && refPoint[indexCurrent])
        refPoint[indexCurrent]->SetActive(true);
}

bool MnCamera::TryGetIndex(const std::string& key, std::uint8_t& index) const {
    const auto found = keyCamera.dictionary.find(key);
    if (found == keyCamera.dictionary.end()) {
        LogError("MnCamera: no camera named \"" + key + "\" in keyCamera");
        return false;
    }
    // Written only on success; after a false return the caller's index is unchanged.
    index = found->second;
    return true;
}

void MnCamera::Bind(Engine::TypeBuilder<MnCamera>& type) {
    type.Field("pivotCamera", &MnCamera::pivotCamera)
        .Field("point", &MnCamera::point)
        .Field("unparent", &MnCamera::unparent)
        .Field("refPoint", &MnCamera::refPoint)
        .Field("keyCamera", &MnCamera::keyCamera)
        .Method("Setup", &MnCamera::Setup)
        .Method("Next", &MnCamera::Next)
        .Method("Change", &MnCamera::Change)
        .Method("Snap", &MnCamera::Snap)
        .Method("SetupRefPoint", &MnCamera::SetupRefPoint);
}

}  // namespace Quarn::Tarnwick
