/*
 * Moves the sprites and textures listed in the scene into static maps and answers lookups by name
 * from them. Register() does this once per run, sprites first, through one Fill() for both kinds.
 */
#include "services/MnAtlas.h"

#include "engine/platform/Log.h"
#include "engine/scene/PictureAssets.h"

namespace Quarn {

namespace {
template <class T>
std::shared_ptr<T> Lookup(const std::map<std::string, std::shared_ptr<T>, std::less<>>& map,
                          std::string_view key) {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

// False at the first name that is in the map already.
template <class T>
bool Fill(std::map<std::string, std::shared_ptr<T>, std::less<>>& map,
          Array<std::shared_ptr<T>>& list, const char* kind) {
    for (int i = 0; i < list.Length(); ++i) {
        const std::shared_ptr<T>& item = list[i];
        if (!item) {
            Engine::Debug::LogWarning(std::string("MnAtlas: ") + kind + " " + std::to_string(i) +
                                      " of the list is empty");
            // An empty slot is only skipped, unlike a repeated name, which ends the filling.
            continue;
        }
        if (!map.emplace(item->name, item).second) {
            Engine::Debug::LogError(std::string("MnAtlas: a second ") + kind + " named \"" +
                                    item->name + "\"; the atlas stops there");
            return false;
        }
    }
    // The map now shares ownership of the items, so the list's references can go. After a repeated
    // name this is not reached and the list stays.
    list = {};
    return true;
}
}  // namespace

std::shared_ptr<Engine::Sprite> MnAtlas::GetSprite(std::string_view key) {
    return Lookup(dicSprite, key);
}

std::shared_ptr<Engine::Texture2D> MnAtlas::GetTexture(std::string_view key) {
    return Lookup(dicTexture, key);
}

void MnAtlas::Register() {
    Singleton<MnAtlas>::Register();
    if (isSetup) return;
    // Set before filling, so a set-up that failed is not tried again by a later atlas.
    isSetup = true;
    // A repeated sprite name also leaves out all the textures, since the second Fill() runs only
    // if the first succeeds.
    if (Fill(dicSprite, listSprite, "sprite")) Fill(dicTexture, listTexture, "texture");
}

void MnAtlas::Bind(Engine::TypeBuilder<MnAtlas>& type) {
    type.Field("listSprite", &MnAtlas::listSprite).Field("listTexture", &MnAtlas::listTexture);
}

namespace {
const Engine::Registered<MnAtlas> registered("MnAtlas");
}

}  // namespace Quarn
