/*
 * Follows the avatar manager to its controller and returns the vehicle there, or null. The error
 * text tells which of the two links was empty, so the two cases can be told apart in the log.
 */
#include "game/HudVehicle.h"

#include <string>

#include "engine/platform/Log.h"
#include "game/MnAvatar.h"

namespace Quarn::Tarnwick {

Vehicle::Vehicle* HudVehicle(std::string_view caller, bool report) {
    MnAvatar* avatar = MnAvatar::ins.Get();
    if (!avatar) {
        if (report)
            Engine::Debug::LogError(std::string(caller) + ": no player vehicle (no MnAvatar)");
        return nullptr;
    }
    Vehicle::Vehicle* vehicle = avatar->controller.Get();
    if (!vehicle && report)
        Engine::Debug::LogError(std::string(caller) + ": no player vehicle (MnAvatar.controller)");
    return vehicle;
}

}  // namespace Quarn::Tarnwick
