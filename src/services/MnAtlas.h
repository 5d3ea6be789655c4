#pragma once
// Sprites and textures by name. The first MnAtlas to wake in a run fills the maps from its
// lists, in list order, under each item's own name, and drops the lists; the maps stay for the
// whole run and later atlases add nothing. A name already in a map ends the set-up there with
// an error line: what came before stays, the rest is missing.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "common/Array.h"
#include "core/Singleton.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class MnAtlas : public Singleton<MnAtlas> {
public:
    Array<std::shared_ptr<Engine::Sprite>> listSprite;
    Array<std::shared_ptr<Engine::Texture2D>> listTexture;

    static inline std::map<std::string, std::shared_ptr<Engine::Sprite>, std::less<>> dicSprite;
    static inline std::map<std::string, std::shared_ptr<Engine::Texture2D>, std::less<>> dicTexture;

    // The entry of exactly that name, or null.
    static std::shared_ptr<Engine::Sprite> GetSprite(std::string_view key);
    static std::shared_ptr<Engine::Texture2D> GetTexture(std::string_view key);

    static void Bind(Engine::TypeBuilder<MnAtlas>& type);

private:
    void Register() override;
    static inline bool isSetup = false;
};

}  // namespace Quarn
