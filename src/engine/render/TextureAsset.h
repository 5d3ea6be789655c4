#pragma once
// Pictures of the content folder as textures: a content path such as "pictures/Paint.png" (a
// PNG or JPEG file) loads once per run and is shared by everything that names it. Scene data
// and material files name a texture by that path, or null for none.
#include <memory>
#include <string_view>

#include "engine/image/Texture.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

// The texture of a content picture, named after the file; a SceneError naming the path when
// the file is refused, missing, unreadable or not a whole picture within the pixel budget.
std::shared_ptr<Texture2D> LoadTexture(std::string_view contentPath);

template <>
struct FieldCodec<std::shared_ptr<Texture2D>> {
    static void Load(std::shared_ptr<Texture2D>& out, const SceneValue& n, LoadContext& ctx);
    static void Clone(std::shared_ptr<Texture2D>& dst, const std::shared_ptr<Texture2D>& src,
                      CloneContext&) {
        dst = src;
    }
};

}  // namespace Quarn::Engine
