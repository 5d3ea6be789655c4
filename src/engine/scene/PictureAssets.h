#pragma once
// Pictures of the content folder as textures and sprites. A content path such as
// "pictures/Paint.png" (a PNG or JPEG file) loads once per content folder and is shared by
// everything that names it. Scene data and material files name a texture by that path, or null for
// none. A sprite is named the same way, for the whole picture with its pivot in the middle, or as a
// rectangle of a picture:
//
//   "sprite": {"texture": "pictures/Photos.png", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5],
//              "name": "DefaultPhoto-1", "border": [8, 8, 8, 8]}
//
// where the pivot, the name and the border (pixels from the left, bottom, right and top edge
// that a sliced image keeps) may be left out (the middle, the picture's name, none).
#include <memory>
#include <string_view>

#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

// The texture of a content picture, named after the file; a SceneError naming the path when
// the file is refused, missing, unreadable or not a whole picture within the pixel budget. Any
// thread: a level's pictures are decoded on the level loader's worker.
std::shared_ptr<Texture2D> LoadTexture(std::string_view contentPath);
// The whole picture as a sprite, shared like its texture.
std::shared_ptr<Sprite> LoadSprite(std::string_view contentPath);

template <>
struct FieldCodec<std::shared_ptr<Texture2D>> {
    static void Load(std::shared_ptr<Texture2D>& out, const SceneValue& n, LoadContext& ctx);
    static void Clone(std::shared_ptr<Texture2D>& dst, const std::shared_ptr<Texture2D>& src,
                      CloneContext&) {
        dst = src;
    }
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Load(std::shared_ptr<Sprite>& out, const SceneValue& n, LoadContext& ctx);
    static void Clone(std::shared_ptr<Sprite>& dst, const std::shared_ptr<Sprite>& src,
                      CloneContext&) {
        dst = src;
    }
};

}  // namespace Quarn::Engine
