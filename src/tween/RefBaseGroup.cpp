/*
 * Gives groups their common base and the kind that shows and hides objects. Enabling or disabling
 * a group reaches SetActived if canWork is set; the base version only logs the value, and
 * RefGameObject overrides it to walk its three arrays. Empty slots are reported through EmptySlot
 * and the walk goes on.
 */
#include "tween/RefBaseGroup.h"

#include <string>

#include "engine/platform/Log.h"

namespace Quarn::Tween {

namespace {
const Engine::Registered<RefBaseGroup> registeredBase("RefBaseGroup");
const Engine::Registered<RefGameObject> registeredGameObject("RefGameObject");
}  // namespace

void RefBaseGroup::Bind(Engine::TypeBuilder<RefBaseGroup>& type) {
    type.Field("canWork", &RefBaseGroup::canWork)
        .Method("Register", &RefBaseGroup::Register)
        .Method("SetActived", &RefBaseGroup::SetActived)
        .Method("EditorSetActived", &RefBaseGroup::EditorSetActived);
}

void RefBaseGroup::SetActived(bool value) {
    Engine::Debug::Log(std::string("SetActived: ") + (value ? "True" : "False"));
}

void RefBaseGroup::EditorSetActived(bool value) {
    Engine::Debug::Log(std::string("EditorSetActived: ") + (value ? "True" : "False"));
}

// Slots are counted from zero, so "slot 0 of True" is the first entry of that array.
void RefBaseGroup::EmptySlot(const char* array, int slot) const {
    Engine::Debug::LogError(Type().name + " on " + gameObject().name + ": slot " +
                            std::to_string(slot) + " of " + array + " holds no scene object");
}

void RefGameObject::Bind(Engine::TypeBuilder<RefGameObject>& type) {
    type.Base<RefBaseGroup>()
        .Field("True", &RefGameObject::True)
        .Field("Inverse", &RefGameObject::Inverse)
        .Field("False", &RefGameObject::False);
}

// The order decides for an object listed twice. True comes last, so an object in both False and
// True ends up shown when the group is switched on, and one in both Inverse and True follows True
// either way.
void RefGameObject::SetActived(bool value) {
    if (value) EachObject(False, "False", [](Engine::GameObject& g) { g.SetActive(false); });
    EachObject(Inverse, "Inverse", [value](Engine::GameObject& g) { g.SetActive(!value); });
    EachObject(True, "True", [value](Engine::GameObject& g) { g.SetActive(value); });
}

}  // namespace Quarn::Tween
