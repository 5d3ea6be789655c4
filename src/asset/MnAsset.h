#pragma once
// The catalogue manager: the game's two table lists and its two player-vehicle templates, all
// scene data. It must be registered before the save manager starts, which sizes the vehicle
// ownership records from the first table of `dbPart`.
//
//   {"type": "MnAsset", "dbAsset": "catalogue/Missions.json", "dbPart": "catalogue/Parts.json",
//    "avatarBase": "templates/Avatar.json", "avatarBaseCustom": "templates/AvatarCustom.json"}
#include <memory>

#include "asset/DB.h"
#include "core/Singleton.h"
#include "engine/scene/Scene.h"

namespace Quarn {

class MnAsset : public Singleton<MnAsset> {
public:
    // Keyed "Mission": the missions in the order of play.
    std::shared_ptr<Asset::DBM1> dbAsset;
    // Keyed "Body", "Wheel" and "Color", the keys of a part choice; the body table first.
    std::shared_ptr<Asset::DBM1> dbPart;
    // The player's vehicle, built from a part choice (it carries a BuilderData).
    std::shared_ptr<const Engine::Template> avatarBase;
    // The fixed vehicle of the missions that bring their own.
    std::shared_ptr<const Engine::Template> avatarBaseCustom;

    static void Bind(Engine::TypeBuilder<MnAsset>& type);
};

}  // namespace Quarn
