#pragma once
// Catalogue entries: the items a player can choose or buy (bodies, wheels, colours, missions).
// Every entry has a byte id, unique within its table (the save records index their arrays by
// it), and a name that name lookups and translation terms use. The three bases differ in
// where an entry lives: a plain object, a component on a template object (so that the vehicle
// builder can clone the part itself), or a data asset of the content folder.
//
// A data asset file ("catalogue/Entry.json") is {"id": 3, "assetName": "Name"}.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/image/Sprite.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Asset {

// Ids run 0..254: 255 does not name an entry (an id lookup of 255 gives a table's last entry).
inline constexpr std::uint8_t kLastEntryId = 255;

class AssetBase {
public:
    virtual ~AssetBase() = default;

    std::uint8_t id = 0;
    std::string assetName;

    static void Bind(Engine::TypeBuilder<AssetBase>& type);
};

class AssetBaseM : public Engine::Component {
public:
    std::uint8_t id = 0;
    std::string assetName;

    static void Bind(Engine::TypeBuilder<AssetBaseM>& type);
};

class AssetBaseS {
public:
    virtual ~AssetBaseS() = default;

    // Loaded once per content folder and shared; a SceneError naming the file and line when the
    // file is missing or broken.
    static std::shared_ptr<AssetBaseS> Load(std::string_view contentPath);

    std::uint8_t id = 0;
    std::string assetName;
};

// A buyable item: its price in cash (0 is free, and never shown as locked), its class grade
// and its picture in the garage's lists.
class AssetMainM : public AssetBaseM {
public:
    std::int32_t price = 0;
    std::uint8_t tier = 0;
    std::shared_ptr<Engine::Sprite> sprite;

    // Free items are available without buying.
    bool IsFree() const { return price == 0; }

    static void Bind(Engine::TypeBuilder<AssetMainM>& type);
};

}  // namespace Quarn::Asset
