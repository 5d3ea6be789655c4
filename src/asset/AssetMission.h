#pragma once
// A mission of the mission table. Its place in the table is its index, the order of play; its
// id indexes the stored scores. Its title and description are the terms "MisHeader-" and
// "MisInfo-" followed by its name.
#include <cstdint>
#include <memory>
#include <string>

#include "asset/AssetBase.h"

namespace Quarn::Tarnwick {

class AssetMission : public Asset::AssetBaseM {
public:
    std::int32_t price = 0;      // cash reward for finishing it
    std::int32_t time = 0;       // time limit in seconds; 0: no limit, no timer
    std::int32_t priceTime = 0;  // cash per second left on the timer at the end
    std::shared_ptr<Engine::Sprite> sprite;
    // 1: starts straight in the driving level with the mission's own vehicle; anything else
    // goes through the garage and drives the player's own.
    std::int32_t mode = 0;

    bool HasTimeLimit() const { return time != 0; }
    bool BringsItsOwnVehicle() const { return mode == 1; }
    std::string TermHeader() const { return "MisHeader-" + assetName; }
    std::string TermInfo() const { return "MisInfo-" + assetName; }

    static void Bind(Engine::TypeBuilder<AssetMission>& type);
};

}  // namespace Quarn::Tarnwick
