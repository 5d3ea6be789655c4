#pragma once
// The mission popup of the map: the chosen mission's title, description and picture, and its
// start, which loads the driving level for a mission that brings its own vehicle and the garage
// for any other. Without a mission entry there is nothing to start: the start refuses with an
// error line.
#include <memory>

#include "asset/AssetMission.h"
#include "core/Singleton.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quarn::Tarnwick {

class MnPopMission : public Singleton<MnPopMission> {
public:
    Engine::Handle<Engine::Text> headerMission;
    Engine::Handle<Engine::Text> infoMission;
    Engine::Handle<Engine::Image> imageMission;
    Engine::Handle<Engine::Image> bgMission;

    // The build indices the start loads.
    static constexpr int kGarageLevel = 3;
    static constexpr int kDrivingLevel = 4;

    void SetMission(std::shared_ptr<AssetMission> entry);
    void ButtonStart();

    const std::shared_ptr<AssetMission>& asset() const { return asset_; }

    static void Bind(Engine::TypeBuilder<MnPopMission>& type);

private:
    std::shared_ptr<AssetMission> asset_;
};

}  // namespace Quarn::Tarnwick
