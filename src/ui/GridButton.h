#pragma once
// A grid of buttons built from a catalogue table: before its first frame the grid clones its
// template once for every entry of the table `key` of the catalogue's part tables, in table
// order, under its own transform, and each clone's ButtonAsset shows its entry.
#include <cstdint>
#include <memory>
#include <string>

#include "asset/AssetBase.h"
#include "asset/DB.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

namespace Quarn {

class ButtonAsset : public Engine::Component {
public:
    std::int32_t index = 0;
    Engine::Handle<Engine::Image> image;
    Engine::Handle<Engine::GameObject> iconLock;
    Engine::Handle<Engine::GameObject> iconSelection;
    Engine::Handle<Asset::AssetMainM> asset;

    // The image shows the entry's sprite.
    void Setup();
    void Refresh() {}

    static void Bind(Engine::TypeBuilder<ButtonAsset>& type);
};

class GridButton : public Engine::Component {
public:
    std::string key;
    // Scene data's "template": one button, carrying a ButtonAsset.
    std::shared_ptr<const Engine::Template> templateObject;

    void Start() override;
    // The table the buttons were built from, once they are.
    Asset::DBM0* db() const { return db_; }

    static void Bind(Engine::TypeBuilder<GridButton>& type);

private:
    Asset::DBM0* db_ = nullptr;
};

}  // namespace Quarn
