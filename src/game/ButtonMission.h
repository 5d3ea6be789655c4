#pragma once
// A mission's button on the map: its picture, title, lock overlay and score badge. The map's
// lock is its own: a mission shows unlocked once the preference store holds 1 under "Map" and
// its place in the table (written by the rewarded video that the lock's control asks for, or by
// the installation's first keys), whatever the progress record says.
//
// While locked, the button's own control takes no press: the lock's control (the video) does.
// A button whose place holds no mission entry hides itself, so the map never offers a mission
// that cannot start.
#include <cstdint>
#include <memory>
#include <string>

#include "asset/AssetMission.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quarn::Tarnwick {

class ButtonMission : public Engine::Component {
public:
    std::int32_t index = 0;  // the mission's place in the mission table
    Engine::Handle<Engine::Text> textHeader;
    Engine::Handle<Engine::Image> imageMission;
    Engine::Handle<Engine::GameObject> refLock;
    Engine::Handle<Engine::GameObject> refScore;
    Engine::Handle<Engine::Text> textScore;

    // Looks up the entry at `index`; none there hides the button.
    void Awake() override;
    void OnEnable() override;

    // Selects the mission and fills the popup; it does not ask whether the mission is unlocked
    // (the lock overlay covers the button).
    void ButtonSelect();
    // Asks for the rewarded video that unlocks the mission on the map: one of the rewarded advert
    // group, or without an advert manager one that the publisher's activity shows.
    void LockMap();
    // The activity's call-back: unlocks the mission on the map. Only a video this button asked
    // for unlocks it, once.
    void GiftMap();
    void Setup();
    bool IsUnlodcked() const;

    const std::shared_ptr<AssetMission>& asset() const { return asset_; }
    bool isUnlocked() const { return isUnlocked_; }
    // "Map" followed by the place in the table.
    static std::string Key(int index) { return "Map" + std::to_string(index); }

    static void Bind(Engine::TypeBuilder<ButtonMission>& type);

private:
    void Unlock();
    std::shared_ptr<AssetMission> asset_;
    bool isUnlocked_ = false;
    int videosAsked_ = 0;  // asked for and not yet rewarded
};

}  // namespace Quarn::Tarnwick
